#include "platform/widgets/file_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace zelkova {

namespace {

// Keeps folders and the files the user may run. QDir::Executable in the dialog's own filter
// would hide every entry: Qt's file model then asks it of folders and files alike.
class ExecutablesAndFolders final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr) {
            return true;
        }
        const QFileInfo info = files->fileInfo(files->index(sourceRow, 0, sourceParent));
        return info.isDir() || info.isExecutable();
    }
};

class QtFileDialogs final : public FileDialogs {
public:
    QString openFile(const OpenFileRequest& request) override
    {
        QFileDialog dialog(request.parent, request.caption, request.directory, request.nameFilter);
        prepareOpenFileDialog(dialog, request);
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

void prepareOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request)
{
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.executablesOnly) {
        // The platform's own dialog would ignore the proxy model.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new ExecutablesAndFolders(&dialog));
    }
}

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
