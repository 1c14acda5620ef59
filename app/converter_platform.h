#pragma once

#include <QtGlobal>

class QProcess;

// What the conversion does the platform's own way: one implementation per platform, chosen by
// the build.
namespace zelkova {

struct OpenFileRequest;

// Asks the platform to show or hide the converter's window when it starts. On Windows the window
// is shown normally or hidden; elsewhere the converter's windows are left as it opens them.
void setConverterWindowShown(QProcess& process, bool shown);

// Starts the converter as the leader of a process group of its own, so that the helpers it starts
// can be ended with it (POSIX; on Windows nothing changes).
void startInProcessGroupOfItsOwn(QProcess& process);

// Ends every process still in the group whose leader was leaderPid (the converter and the
// helpers it started), at once. Does nothing on Windows or for a pid of 0.
void endProcessGroup(qint64 leaderPid);

// Fills in the filter of the dialog that registers the converter: "*.exe" on Windows, any
// executable file elsewhere (the converter's Linux build has no extension).
void setConverterProgramFilter(OpenFileRequest& request);

} // namespace zelkova
