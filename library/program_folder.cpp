#include "library/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

QString chooseProgramFolder(const QString& home, const QString& executableFolder,
    bool executableFolderWritable, const QString& userDataFolder)
{
    if (!home.isEmpty()) {
        return home;
    }
    return executableFolderWritable ? executableFolder : userDataFolder;
}

bool isInstalledExecutable(const QString& executableFolder)
{
    return QFileInfo::exists(executableFolder + u"/../share/applications/zelkova.desktop"_s);
}

QString programFolder()
{
    const QString home = qEnvironmentVariable("ZELKOVA_HOME");
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const bool writable
        = QFileInfo(executableFolder).isWritable() && !isInstalledExecutable(executableFolder);
    QString folder = chooseProgramFolder(home, executableFolder, writable,
        writable || !home.isEmpty() ? QString()
                                    : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}

QString settingsFilePathIn(const QString& folder)
{
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QDir(folder).filePath(base + u".ini"_s);
}

} // namespace zelkova
