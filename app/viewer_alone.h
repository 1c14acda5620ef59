#pragma once

#include <QString>

// The program started with a file: the viewer window alone, on that file.
namespace zelkova {

// Shows the viewer on fileName in its own colours and runs the event loop until it is closed;
// returns the loop's exit code. Needs a QApplication.
int RunViewerAlone(const QString& fileName);

} // namespace zelkova
