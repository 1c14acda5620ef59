#pragma once

class QProcess;

// What the conversion does the platform's own way: one implementation per platform, chosen by
// the build.
namespace zelkova {

struct OpenFileRequest;

// Asks the platform to show or hide the converter's window when it starts. On Windows the window
// is shown normally or hidden; elsewhere the converter's windows are left as it opens them.
void setConverterWindowShown(QProcess& process, bool shown);

// Fills in the filter of the dialog that registers the converter: "*.exe" on Windows, any
// executable file elsewhere (the converter's Linux build has no extension).
void setConverterProgramFilter(OpenFileRequest& request);

} // namespace zelkova
