#pragma once

#include <deque>
#include <vector>

#include "platform/widgets/message_boxes.h"

namespace zelkova {

// Message boxes for window tests: records every request and answers from a queue (Ok, or Yes
// for a question, when the queue is empty). Installed for its lifetime.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    RecordingMessageBoxes() { setMessageBoxes(this); }
    ~RecordingMessageBoxes() override { setMessageBoxes(nullptr); }
    RecordingMessageBoxes(const RecordingMessageBoxes&) = delete;
    RecordingMessageBoxes& operator=(const RecordingMessageBoxes&) = delete;

    MessageAnswer show(const MessageRequest& request) override
    {
        requests.push_back(request);
        if (!answers.empty()) {
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return request.yesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }

    std::vector<MessageRequest> requests;
    std::deque<MessageAnswer> answers;
};

} // namespace zelkova
