#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include <QProcess>

#include "app/converter_platform.h"
#include "platform/widgets/file_dialogs.h"

namespace zelkova {

void startInProcessGroupOfItsOwn(QProcess& process)
{
    // Runs in the child between fork and exec: setpgid is async-signal-safe.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void endProcessGroup(qint64 leaderPid)
{
    // The group's id stays reserved while any member lives, so this cannot reach anyone else.
    if (leaderPid > 0) {
        ::kill(-static_cast<pid_t>(leaderPid), SIGKILL);
    }
}

void setConverterWindowShown(QProcess& /*process*/, bool /*shown*/) { }

void setConverterProgramFilter(OpenFileRequest& request)
{
    request.executablesOnly = true;
}

} // namespace zelkova
