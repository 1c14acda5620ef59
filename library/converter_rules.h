#pragma once

#include <QString>
#include <QStringList>

// The rules of a run of the outside ODA File Converter: its arguments and the notation of its
// folders.
namespace zelkova {

// The converter's seven arguments: the input folder, the output folder, the output version
// "ACAD2000", the file type "DXF", recursion "0", audit "0" and the input file filter (the
// drawing's file name). Folders in the platform's notation, without a trailing separator unless
// they are a root.
QStringList converterArguments(
    const QString& inputFolder, const QString& outputFolder, const QString& fileName);

// A folder as the converter takes it: native separators, no trailing separator unless it is a
// root (a drive root keeps its separator, as in C:\).
QString converterFolder(const QString& folder);

// Whether the converter's window is shown while it runs: when the user asked for it, or when a
// folder is a drive root (exactly three characters, as C:\).
bool converterWindowVisible(bool showRequested, const QString& inputFolder, const QString& outputFolder);

// Whether every character of text is ASCII (converters are known to fail on other paths).
bool isAsciiText(const QString& text);

} // namespace zelkova
