#pragma once

class QApplication;

namespace zelkova {

// The library browser's start: the dark style, the splash window, then the main window, the
// viewer window and the insertion settings dialog, created once in that order; runs the event
// loop until the main window closes and returns its exit code.
int runLibraryBrowser(QApplication& application);

} // namespace zelkova
