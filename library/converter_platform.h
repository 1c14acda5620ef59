#pragma once

#include <QString>
#include <QtGlobal>

class QProcess;

// What the conversion does the platform's own way: one implementation per platform, chosen by
// the build.
namespace zelkova {

// Asks the platform to show or hide the converter's window when it starts. On Windows the window
// is shown normally or hidden; elsewhere the converter's windows are left as it opens them.
void setConverterWindowShown(QProcess& process, bool shown);

// Starts the converter as the leader of a process group of its own, so that the helpers it starts
// can be ended with it (POSIX; on Windows nothing changes).
void startInProcessGroupOfItsOwn(QProcess& process);

// Ends every process still in the group whose leader was leaderPid (the converter and the
// helpers it started), at once. Does nothing on Windows or for a pid of 0.
void endProcessGroup(qint64 leaderPid);

// The files the dialog that registers the converter offers.
struct ConverterProgramFilter {
    QString nameFilter; ///< e.g. "*.exe (*.exe)"; empty lists every file
    QString defaultSuffix; ///< added to a typed name without one, without the dot
    bool executablesOnly = false; ///< list only files the user may run
};

// "*.exe" on Windows, any executable file elsewhere (the converter's Linux build has no
// extension).
ConverterProgramFilter converterProgramFilter();

} // namespace zelkova
