#pragma once

#include <vector>

#include "platform/widgets/file_dialogs.h"

namespace zelkova {

// File dialogs for window tests: records every request and answers with answer (empty: the user
// cancelled). Installed for its lifetime.
class RecordingFileDialogs final : public FileDialogs {
public:
    RecordingFileDialogs() { setFileDialogs(this); }
    ~RecordingFileDialogs() override { setFileDialogs(nullptr); }
    RecordingFileDialogs(const RecordingFileDialogs&) = delete;
    RecordingFileDialogs& operator=(const RecordingFileDialogs&) = delete;

    QString openFile(const OpenFileRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }

    std::vector<OpenFileRequest> requests;
    QString answer;
};

} // namespace zelkova
