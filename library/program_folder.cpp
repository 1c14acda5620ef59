/*
 * Picks and prepares the folder that holds the program's settings file and work files.
 * programFolder gathers the environment variable, the executable's folder and whether that folder
 * may be written, and lets chooseProgramFolder decide. It then makes the path absolute and clean,
 * creates it and returns it with native separators.
 */
#include "library/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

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
#ifdef _WIN32
    // The installer leaves its uninstaller beside the programs.
    return QFileInfo::exists(executableFolder + u"/Uninstall.exe"_s);
#else
    // The path is resolved from the executable's folder, so an executable in <prefix>/bin finds
    // <prefix>/share.
    return QFileInfo::exists(executableFolder + u"/../share/applications/zelkova.desktop"_s);
#endif
}

namespace {

bool canWriteIn(const QString& folder)
{
#ifdef _WIN32
    // Windows' read-only attribute means nothing for a folder, so isWritable() says yes even for
    // Program Files; only making a file tells.
    QTemporaryFile probe(folder + u"/zelkova-write-probe-XXXXXX"_s);
    return probe.open();
#else
    return QFileInfo(folder).isWritable();
#endif
}

} // namespace

QString programFolder()
{
    const QString home = qEnvironmentVariable("ZELKOVA_HOME");
    const QString executableFolder = QCoreApplication::applicationDirPath();
    // The && stops at an installed executable, so no write test runs in its folder.
    const bool writable = !isInstalledExecutable(executableFolder) && canWriteIn(executableFolder);
    QString folder = chooseProgramFolder(home, executableFolder, writable,
        writable || !home.isEmpty() ? QString()
                                    : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}

QString settingsFilePathIn(const QString& folder)
{
    // Example: an executable named zelkova.exe gives zelkova.ini; only the last suffix is dropped.
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QDir(folder).filePath(base + u".ini"_s);
}

} // namespace zelkova
