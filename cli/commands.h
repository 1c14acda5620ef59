#pragma once

#include <QStringList>

// The sub-commands of zelkova-cli. Each takes the arguments after its name and returns the
// process exit status; each prints its own errors on stderr.
namespace zelkova::cli {

int runInfo(const QStringList& args);
int runRender(const QStringList& args);
int runPreview(const QStringList& args);
int runSearch(const QStringList& args);

} // namespace zelkova::cli
