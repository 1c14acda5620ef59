#pragma once

#include <QString>

class QProcess;

// What the conversion does the platform's own way: one implementation per platform, chosen by
// the build.
namespace zelkova {

// Asks the platform to show or hide the converter's window when it starts. On Windows the window
// is shown normally or hidden; elsewhere the converter's windows are left as it opens them.
void setConverterWindowShown(QProcess& process, bool shown);

// The files the dialog that registers the converter offers.
struct ConverterProgramFilter {
    QString nameFilter; ///< e.g. "*.exe (*.exe)"; empty lists every file
    QString defaultSuffix; ///< added to a typed name without one, without the dot
    bool executablesOnly = false; ///< list only files the user may run
};

// "*.exe" on Windows, any executable file elsewhere (the converter's Linux build has no
// extension).
ConverterProgramFilter converterProgramFilter();

} // namespace zelkova
