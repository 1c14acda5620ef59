#include <cstdio>

#include "cli/commands.h"

namespace zelkova::cli {

int runPreview(const QStringList& /*args*/)
{
    std::fputs("zelkova-cli: the preview command is not available in this build\n", stderr);
    return 2;
}

} // namespace zelkova::cli
