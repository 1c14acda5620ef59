/*
 * Windows versions of the converter platform hooks: they set the converter's start-up window state
 * and an .exe-only dialog filter, and the process-group hooks do nothing here.
 */
#include <windows.h>

#include <QProcess>

#include "app/converter_platform.h"
#include "platform/widgets/file_dialogs.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

void setConverterWindowShown(QProcess& process, bool shown)
{
    process.setCreateProcessArgumentsModifier([shown](QProcess::CreateProcessArguments* arguments) {
        // Windows reads wShowWindow only when this flag is set, so both are filled in together.
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = static_cast<WORD>(shown ? SW_SHOWNORMAL : SW_HIDE);
    });
}

void startInProcessGroupOfItsOwn(QProcess& /*process*/) { }

void endProcessGroup(qint64 /*leaderPid*/) { }

void setConverterProgramFilter(OpenFileRequest& request)
{
    request.nameFilter = u"*.exe (*.exe)"_s;
    request.defaultSuffix = u"exe"_s;
}

} // namespace zelkova
