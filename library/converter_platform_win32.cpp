/*
 * The Windows form of the converter hooks sets only the converter's window, through the
 * CreateProcess startup information; the process group functions do nothing.
 */
#include <windows.h>

#include <QProcess>

#include "library/converter_platform.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

void setConverterWindowShown(QProcess& process, bool shown)
{
    process.setCreateProcessArgumentsModifier([shown](QProcess::CreateProcessArguments* arguments) {
        // Without this flag CreateProcess ignores wShowWindow.
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = static_cast<WORD>(shown ? SW_SHOWNORMAL : SW_HIDE);
    });
}

void startInProcessGroupOfItsOwn(QProcess& /*process*/) { }

void endProcessGroup(qint64 /*leaderPid*/) { }

ConverterProgramFilter converterProgramFilter()
{
    return {u"*.exe (*.exe)"_s, u"exe"_s, false};
}

} // namespace zelkova
