#pragma once

#include <functional>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>

class QEventLoop;
class QWidget;

// Converting a drawing of the library to DXF with the outside ODA File Converter, and handing the
// result to the viewer.
//
// Converted files are kept for the rest of the run under the drawing's own name (with ".dxf") in a
// folder of the program's folder named after the drawing's full path and modification time, so
// that two drawings of the same name never share a file and a drawing changed on disk is
// converted again. The converter always writes into a fresh
// folder of its own; only a complete, non-empty result is moved to its cache name.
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

// Asks the user for the converter program: "*.exe" files on Windows, any executable elsewhere.
// The chosen file's full path, or empty when cancelled. Goes through the file dialog seam.
QString chooseConverterProgram(QWidget* parent, const QString& currentConverter);

// Shows dxfPath in the viewer (a TMarimoZoomerForm): sets its file and colour mode 0, shows it,
// and runs its FormShow so that a viewer that was already visible loads the new file as well.
template <typename Viewer> void handOffToViewer(Viewer& viewer, const QString& dxfPath)
{
    viewer.setDxfFullName(dxfPath);
    viewer.setColourMode(0);
    viewer.show();
    viewer.FormShow();
}

// What one run of the converter did.
struct ConverterRun {
    bool started = false; ///< the program could be started
    bool aborted = false; ///< the wait was ended because the program is closing; the run was killed
    QProcess::ExitStatus exitStatus = QProcess::NormalExit; ///< CrashExit: ended by a signal or crash
    int exitCode = 0; ///< the exit code, or the signal number after a crash on POSIX systems
    QString errorTail; ///< the last lines the converter wrote to its error output
};

class DwgConversion final {
public:
    // Sets the main window's status line.
    using StatusLine = std::function<void(const QString&)>;

    // Converted files go to programFolder (which must exist).
    explicit DwgConversion(QString programFolder);
    ~DwgConversion();
    DwgConversion(const DwgConversion&) = delete;
    DwgConversion& operator=(const DwgConversion&) = delete;

    // The conversion command without its hand-off: the DXF file that shows dwgPath, converted
    // with converter (its window shown when showWindow says so, see converterWindowVisible) unless
    // this run already converted the drawing as it is now. Empty when there is nothing to show; a
    // message box (owned by owner) then said why, except when the program closed meanwhile.
    // status shows the conversion in the status line while the converter runs.
    QString dxfForViewing(const QString& converter, const QString& dwgPath, bool showWindow, QWidget* owner,
        const StatusLine& status = {});

    // The file that holds the conversion of dwgPath as it is now: the drawing's name with ".dxf" in
    // the program's folder's sub-folder "dxf-" followed by 16 hexadecimal digits of a hash of the
    // drawing's full path and modification time; empty when the drawing does not exist.
    QString cachePath(const QString& dwgPath) const;

    // Runs exepath on the drawing DwgPath with its output in outputFolder and waits for it, the
    // windows answering meanwhile, under a busy cursor; the wait ends when the converter ends or
    // abort() is called (the converter is then killed).
    ConverterRun DwgToDxf(
        const QString& exepath, const QString& DwgPath, const QString& outputFolder, bool showWindow);

    // The program is closing: ends every wait at once and starts no further conversion.
    void abort();
    // Whether a converter is being waited for.
    bool isConverting() const { return !m_waits.empty(); }

    // The DXF files the conversions of this run wrote below the program's folder.
    const QStringList& createdFiles() const { return m_createdFiles; }
    // Deletes the files of createdFiles() and their folders once empty (at the end of the run);
    // files of others stay.
    void removeCreatedFiles();

private:
    QString convert(const QString& converter, const QString& dwgPath, const QString& cacheFile,
        bool showWindow, QWidget* owner);
    // The folder under which the converter's input and output folders are made: the program's
    // folder, or the system's temporary folder when the program's folder is not an ASCII path.
    QString workFolder() const;

    QString m_programFolder;
    QStringList m_createdFiles;
    std::vector<QEventLoop*> m_waits;
    bool m_aborted = false;
};

} // namespace zelkova
