#include "app/converter_platform.h"
#include "platform/widgets/file_dialogs.h"

namespace zelkova {

void setConverterWindowShown(QProcess& /*process*/, bool /*shown*/) { }

void setConverterProgramFilter(OpenFileRequest& request)
{
    request.executablesOnly = true;
}

} // namespace zelkova
