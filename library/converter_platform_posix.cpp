#include "library/converter_platform.h"

namespace zelkova {

void setConverterWindowShown(QProcess& /*process*/, bool /*shown*/) { }

ConverterProgramFilter converterProgramFilter()
{
    return {QString(), QString(), true};
}

} // namespace zelkova
