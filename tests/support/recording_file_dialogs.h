#pragma once

#include <functional>
#include <vector>

#include "platform/widgets/file_dialogs.h"

namespace zelkova {

// File dialogs for window tests: records every request and answers with answer, and a folder
// dialog with folderAnswer (empty: the user cancelled). Installed for its lifetime.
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

    QString existingFolder(const FolderRequest& request) override
    {
        folderRequests.push_back(request);
        return folderAnswer ? folderAnswer(request) : QString();
    }

    std::vector<OpenFileRequest> requests;
    QString answer;
    std::vector<FolderRequest> folderRequests;
    std::function<QString(const FolderRequest&)> folderAnswer; ///< none: every folder dialog is cancelled
};

} // namespace zelkova
