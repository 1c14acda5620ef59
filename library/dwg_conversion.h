#pragma once

#include <functional>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>

class QEventLoop;

// Converting a drawing of the library to DXF with the outside ODA File Converter.
//
// Converted files are kept for the rest of the run under the drawing's own name (with ".dxf") in a
// folder of the program's folder named after the drawing's full path and modification time, so
// that two drawings of the same name never share a file and a drawing changed on disk is
// converted again. The converter always writes into a fresh folder of its own; only a complete,
// non-empty result is moved to its cache name. The conversion shows nothing itself: it reports
// what happened and the window tells the user.
namespace zelkova {

// What one run of the converter did.
struct ConverterRun {
    bool started = false; ///< the program could be started
    bool aborted = false; ///< the wait was ended because the program is closing; the run was killed
    QProcess::ExitStatus exitStatus = QProcess::NormalExit; ///< CrashExit: ended by a signal or crash
    int exitCode = 0; ///< the exit code, or the signal number after a crash on POSIX systems
    QString errorTail; ///< the last lines the converter wrote to its error output
};

// What became of one conversion command.
enum class ConversionOutcome {
    Converted, ///< the DXF file is there to show (converted now or earlier in this run)
    ConverterMissing, ///< no converter registered, or its file is gone
    DrawingMissing, ///< the drawing is not a file
    WorkFolderFailed, ///< the converter's output folder could not be made
    CopyFailed, ///< the drawing could not be copied to an ASCII path
    StartFailed, ///< the converter could not be started
    Aborted, ///< the program is closing: the run was ended, nothing to say
    ConverterExitError, ///< the converter ended with an exit code other than 0
    ConverterCrashed, ///< the converter ended by a signal or crash
    OutputMissing, ///< the converter wrote no DXF file
    OutputEmpty, ///< the converter wrote an empty DXF file
    CacheWriteFailed, ///< the result could not be moved to its cache name
};

// The outcome of one conversion with what its message names.
struct ConversionStatus {
    ConversionOutcome outcome = ConversionOutcome::Aborted;
    QString file; ///< Converted: the DXF file; DrawingMissing: the drawing; else the cache file
    int exitCode = 0; ///< the exit code or signal number of a failed run
    QString detail; ///< the converter's last error output, or why the folder could not be made
};

class DwgConversion final {
public:
    // Sets the main window's status line.
    using StatusLine = std::function<void(const QString&)>;
    // Told true when the wait for the converter begins and false when it ends (a busy cursor).
    using WaitShown = std::function<void(bool waiting)>;

    // Converted files go to programFolder (which must exist).
    explicit DwgConversion(QString programFolder);
    ~DwgConversion();
    DwgConversion(const DwgConversion&) = delete;
    DwgConversion& operator=(const DwgConversion&) = delete;

    void setWaitShown(WaitShown waitShown) { m_waitShown = std::move(waitShown); }

    // The conversion command without its hand-off: the DXF file that shows dwgPath, converted
    // with converter (its window shown when showWindow says so, see converterWindowVisible) unless
    // this run already converted the drawing as it is now. status shows the conversion in the
    // status line while the converter runs.
    ConversionStatus dxfForViewing(
        const QString& converter, const QString& dwgPath, bool showWindow, const StatusLine& status = {});

    // The file that holds the conversion of dwgPath as it is now: the drawing's name with ".dxf" in
    // the program's folder's sub-folder "dxf-" followed by 16 hexadecimal digits of a hash of the
    // drawing's full path and modification time; empty when the drawing does not exist.
    QString cachePath(const QString& dwgPath) const;

    // Runs exepath on the drawing DwgPath with its output in outputFolder and waits for it, the
    // windows answering meanwhile; the wait ends when the converter ends or abort() is called
    // (the converter is then killed).
    ConverterRun DwgToDxf(
        const QString& exepath, const QString& DwgPath, const QString& outputFolder, bool showWindow);

    // The program is closing: ends every wait at once and starts no further conversion.
    void abort();
    // Whether a converter is being waited for.
    bool isConverting() const { return !m_waits.empty(); }

    // The DXF files the conversions of this run wrote below the program's folder: the one list of
    // them, removed at the end of the run.
    const QStringList& createdFiles() const { return m_createdFiles; }
    // Deletes the files of createdFiles() and their folders once empty (at the end of the run);
    // files of others stay.
    void removeCreatedFiles();

private:
    ConversionStatus convert(
        const QString& converter, const QString& dwgPath, const QString& cacheFile, bool showWindow);
    // The folder under which the converter's input and output folders are made: the program's
    // folder, or the system's temporary folder when the program's folder is not an ASCII path.
    QString workFolder() const;

    QString m_programFolder;
    QStringList m_createdFiles;
    std::vector<QEventLoop*> m_waits;
    WaitShown m_waitShown;
    bool m_aborted = false;
};

} // namespace zelkova
