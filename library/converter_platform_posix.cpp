#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include <QProcess>

#include "library/converter_platform.h"

namespace zelkova {

void setConverterWindowShown(QProcess& /*process*/, bool /*shown*/) { }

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

ConverterProgramFilter converterProgramFilter()
{
    return {QString(), QString(), true};
}

} // namespace zelkova
