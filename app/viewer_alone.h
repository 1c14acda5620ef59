#pragma once

#include <QString>

// The program started with a file: the viewer window alone, on that file.
namespace zelkova {

// The file named by the first argument after the program's name (argv[1]), empty when there is
// none. On Linux its bytes are kept as they are (QApplication::arguments() replaces those that
// are not UTF-8, and the file could then not be found).
QString viewerFileArgument(int argc, const char* const* argv);

// Shows the viewer on fileName in its own colours and runs the event loop until it is closed;
// returns the loop's exit code. Needs a QApplication.
int RunViewerAlone(const QString& fileName);

} // namespace zelkova
