#include <cstdio>

#include "cli/commands.h"

namespace zelkova::cli {

int runRender(const QStringList& /*args*/)
{
    std::fputs("zelkova-cli: the render command is not available in this build\n", stderr);
    return 2;
}

} // namespace zelkova::cli
