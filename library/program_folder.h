#pragma once

#include <QString>

// Where the program keeps its settings, its folder list and the drawings it converts.
namespace zelkova {

// The folder chosen from what is known: home when not empty, else the executable's folder when it
// can be written, else the per-user data folder.
QString chooseProgramFolder(const QString& home, const QString& executableFolder,
    bool executableFolderWritable, const QString& userDataFolder);

// Whether the executable is installed (on Linux its desktop entry stands in the prefix's share
// folder; on Windows the installer's uninstaller stands beside it): its folder is then shared by
// every user and never the program's folder, even for an administrator who could write to it.
bool isInstalledExecutable(const QString& executableFolder);

// The program's folder, without a trailing separator, in native separators: the folder that the
// environment variable ZELKOVA_HOME names, else the executable's folder, else (when that cannot
// be written, or the program is installed) the per-user application data folder. The folder is
// created when missing.
QString programFolder();

// The settings file in a program folder: the executable's base name with ".ini".
QString settingsFilePathIn(const QString& folder);

} // namespace zelkova
