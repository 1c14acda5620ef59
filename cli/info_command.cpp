#include <cstdio>

#include "cli/commands.h"

namespace zelkova::cli {

int runInfo(const QStringList& /*args*/)
{
    std::fputs("zelkova-cli: the info command is not available in this build\n", stderr);
    return 2;
}

} // namespace zelkova::cli
