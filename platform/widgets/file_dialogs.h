#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The file dialogs of the windows go through one seam, so that tests can answer them instead of
// a modal dialog waiting for the user.
namespace zelkova {

// An open-file dialog for one existing file.
struct OpenFileRequest {
    QWidget* parent = nullptr; ///< owner window; nullptr for none
    QString caption; ///< window title; empty gives the platform's
    QString directory; ///< folder shown first; empty for the current one
    QString nameFilter; ///< e.g. "*.exe (*.exe)"; empty lists every file
    QString defaultSuffix; ///< added to a typed name without one, without the dot; may be empty
    bool executablesOnly = false; ///< list only files the user may run (and folders)
};

// A dialog that chooses one existing folder.
struct FolderRequest {
    QWidget* parent = nullptr; ///< owner window; nullptr for none
    QString caption; ///< window title
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows the dialog modally; the chosen file's full path, or empty when cancelled.
    virtual QString openFile(const OpenFileRequest& request) = 0;
    // Shows the dialog modally; the chosen folder, or empty when cancelled.
    virtual QString existingFolder(const FolderRequest& request) = 0;
};

// Sets up a QFileDialog as the request asks (the seam's own dialog uses it).
void prepareOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request);

// The dialogs in use: QFileDialog unless a test installed others.
FileDialogs& fileDialogs();

// Installs dialogs (not owned; they must outlive their use); nullptr goes back to QFileDialog.
void setFileDialogs(FileDialogs* dialogs);

} // namespace zelkova
