#include "platform/widgets/file_dialogs.h"

#include <QFileDialog>

namespace zelkova {

namespace {

class QtFileDialogs final : public FileDialogs {
public:
    QString openFile(const OpenFileRequest& request) override
    {
        QFileDialog dialog(request.parent, request.caption, request.directory, request.nameFilter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (request.executablesOnly) {
            // The platform's own dialog may ignore the filter below.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return dialog.selectedFiles().constFirst();
    }

    QString existingFolder(const FolderRequest& request) override
    {
        return QFileDialog::getExistingDirectory(
            request.parent, request.caption, QString(), QFileDialog::ShowDirsOnly);
    }
};

FileDialogs* installedDialogs = nullptr;

} // namespace

FileDialogs& fileDialogs()
{
    static QtFileDialogs qtDialogs;
    return installedDialogs != nullptr ? *installedDialogs : qtDialogs;
}

void setFileDialogs(FileDialogs* dialogs)
{
    installedDialogs = dialogs;
}

} // namespace zelkova
