#pragma once

class QApplication;

namespace zelkova {

// Fusion with a dark palette, for every window of the program.
void applyProgramStyle(QApplication& application);

// The library browser's start: the splash window, then the main window, the
// viewer window and the insertion settings dialog, created once in that order; runs the event
// loop until the main window closes and returns its exit code.
int runLibraryBrowser();

} // namespace zelkova
