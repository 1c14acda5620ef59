/*
 * Converts a DWG drawing to DXF with the outside converter and caches the result under the program
 * folder, in a folder keyed by the drawing's path and modification time. dxfForViewing checks the
 * converter and the drawing, and it serves a cached file only if m_createdFiles lists it.
 * Otherwise convert stages an ASCII-named copy when needed, and DwgToDxf runs the converter in a
 * nested event loop. The output is then renamed into the cache path. abort sets m_aborted and
 * quits every loop in m_waits; while the flag is set, no converter is started.
 */
#include "library/dwg_conversion.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "library/converter_platform.h"
#include "library/converter_rules.h"
#include "library/folder_scan.h"
#include "library/library_command_texts.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// How much of the converter's error output is kept, and how many of its last lines are shown.
constexpr qsizetype ErrorOutputBytesKept = 8192;
constexpr qsizetype ErrorLinesShown = 6;
// How long a killed converter is given to end.
constexpr int KilledConverterWaitMs = 5000;
// Tells a wait's start and end for the lifetime of the object.
class WaitShownWhileAlive final {
public:
    // Keeps a reference to the callback, so the callback must outlive this object; it is called
    // with true here and false in the destructor.
    explicit WaitShownWhileAlive(const DwgConversion::WaitShown& waitShown)
        : m_waitShown(waitShown)
    {
        if (m_waitShown) {
            m_waitShown(true);
        }
    }
    ~WaitShownWhileAlive()
    {
        if (m_waitShown) {
            m_waitShown(false);
        }
    }
    WaitShownWhileAlive(const WaitShownWhileAlive&) = delete;
    WaitShownWhileAlive& operator=(const WaitShownWhileAlive&) = delete;

private:
    const DwgConversion::WaitShown& m_waitShown;
};

// The last lines of the converter's error output, for a message.
QString lastLines(const QByteArray& output)
{
    // trimmed also drops the carriage return of CRLF lines, and blank lines are removed: with
    // ErrorLinesShown at 6, ten non-empty lines leave the last six.
    QStringList lines = QString::fromLocal8Bit(output).split(u'\n');
    for (QString& line : lines) {
        line = line.trimmed();
    }
    lines.removeAll(QString());
    if (lines.size() > ErrorLinesShown) {
        lines = lines.mid(lines.size() - ErrorLinesShown);
    }
    return lines.join(u'\n');
}

QString withSeparator(const QString& folder)
{
    // Only '/' is recognised, so callers pass folders in Qt's notation.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

DwgConversion::DwgConversion(QString programFolder)
    : m_programFolder(std::move(programFolder))
{
}

DwgConversion::~DwgConversion() = default;

QString DwgConversion::cachePath(const QString& dwgPath) const
{
    // The drawing is reached by its bytes: a name that is not UTF-8 comes from the folder walk
    // with its bytes kept, and Qt's own file access cannot see it.
    const std::optional<QDateTime> modified = fileExistsAt(dwgPath) ? fileModifiedAt(dwgPath) : std::nullopt;
    // Without a reachable file and its modification time there is no cache key, and an empty path
    // is returned.
    if (!modified) {
        return {};
    }
    const QFileInfo drawing(dwgPath);
    const QString canonical = drawing.canonicalFilePath();
    const QString fullPath = canonical.isEmpty() ? drawing.absoluteFilePath() : canonical;
    const auto nativeFullPath = nativePathOf(fullPath).native();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The native string holds wchar_t on Windows and char elsewhere, so its length is scaled to
    // bytes.
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(nativeFullPath.data()),
        static_cast<qsizetype>(nativeFullPath.size() * sizeof(nativeFullPath[0]))));
    // A NUL between path and time keeps the two fields from running together in the hashed bytes.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArray::number(modified->toMSecsSinceEpoch()));
    // The key is the first 16 hex characters of the SHA-256 digest, so a new modification time
    // gives a new folder.
    const QString key = QString::fromLatin1(hash.result().toHex().left(16));
    const QString baseName = drawing.completeBaseName();
    // For "C:/tools" and "plan.dwg" the result is "C:/tools/dxf-<key>/plan.dxf"; a base name that
    // is not valid UTF-16 becomes "drawing".
    return withSeparator(QDir::fromNativeSeparators(m_programFolder)) + u"dxf-"_s + key + u'/'
        + (baseName.isValidUtf16() ? baseName : u"drawing"_s) + u".dxf"_s;
}

ConversionStatus DwgConversion::dxfForViewing(
    const QString& converter, const QString& dwgPath, bool showWindow, const StatusLine& status)
{
    if (converter.isEmpty() || !QFileInfo(converter).isFile()) {
        return {ConversionOutcome::ConverterMissing, {}, 0, {}};
    }
    if (!fileExistsAt(dwgPath)) {
        return {ConversionOutcome::DrawingMissing, dwgPath, 0, {}};
    }
    const QString cacheFile = cachePath(dwgPath);
    // A file at the cache path is served only if m_createdFiles lists it; any other file there is
    // converted again and replaced.
    if (m_createdFiles.contains(cacheFile) && QFileInfo(cacheFile).isFile()) {
        return {ConversionOutcome::Converted, cacheFile, 0, {}};
    }
    // Checked after the cache, so drawings already converted are still served after an abort.
    if (m_aborted) {
        return {ConversionOutcome::Aborted, cacheFile, 0, {}};
    }
    if (status) {
        status(texts::Converting);
        // Lets the status text be painted before the conversion starts; the status is cleared
        // afterwards whatever the result.
        QCoreApplication::processEvents();
    }
    const ConversionStatus result = convert(converter, dwgPath, cacheFile, showWindow);
    if (status) {
        status({});
    }
    return result;
}

QString DwgConversion::workFolder() const
{
    const QString programFolder = QDir::fromNativeSeparators(m_programFolder);
    // A program folder outside ASCII is replaced by the temporary folder, as the converter is
    // given only ASCII paths.
    return isAsciiText(programFolder) ? programFolder : QDir::tempPath();
}

ConversionStatus DwgConversion::convert(
    const QString& converter, const QString& dwgPath, const QString& cacheFile, bool showWindow)
{
    const auto failed
        = [&cacheFile](ConversionOutcome outcome, int exitCode = 0, const QString& detail = {}) {
              return ConversionStatus {outcome, cacheFile, exitCode, detail};
          };
    const QString work = withSeparator(workFolder());
    // The temporary folder and whatever the converter left in it are removed on return, so the
    // output survives only through the rename below.
    QTemporaryDir outputFolder(work + u"zelkova-convert-XXXXXX"_s);
    if (!outputFolder.isValid()) {
        return failed(ConversionOutcome::WorkFolderFailed, 0, outputFolder.errorString());
    }

    // The converter gets an ASCII path: a drawing elsewhere is copied into a folder of our own
    // first; the user's folder is only read.
    const QFileInfo drawing(dwgPath);
    QString input = drawing.absoluteFilePath();
    std::optional<QTemporaryDir> inputFolder;
    if (!isAsciiText(input)) {
        inputFolder.emplace(work + u"zelkova-input-XXXXXX"_s);
        QString name = drawing.fileName();
        // A non-ASCII name becomes "drawing." plus its suffix when that suffix is ASCII and not
        // empty, else "drawing.dwg".
        if (!isAsciiText(name)) {
            const QString suffix = drawing.suffix();
            name = u"drawing."_s + (isAsciiText(suffix) && !suffix.isEmpty() ? suffix : u"dwg"_s);
        }
        input = withSeparator(inputFolder->path()) + name;
        std::error_code copyError;
        if (!inputFolder->isValid()
            || !std::filesystem::copy_file(nativePathOf(dwgPath), nativePathOf(input), copyError)) {
            return failed(ConversionOutcome::CopyFailed);
        }
    }

    const ConverterRun run = DwgToDxf(converter, input, outputFolder.path(), showWindow);
    if (!run.started) {
        return failed(ConversionOutcome::StartFailed);
    }
    if (run.aborted) {
        return failed(ConversionOutcome::Aborted);
    }
    // The converter names its output after the input's complete base name: "plan.v2.dwg" gives
    // "plan.v2.dxf".
    const QString output
        = withSeparator(outputFolder.path()) + QFileInfo(input).completeBaseName() + u".dxf"_s;
    const QFileInfo written(output);
    // A crash is checked before the exit code, which QProcess only defines for a normal exit.
    if (run.exitStatus == QProcess::CrashExit) {
        return failed(ConversionOutcome::ConverterCrashed, run.exitCode, run.errorTail);
    }
    if (run.exitCode != 0) {
        return failed(ConversionOutcome::ConverterExitError, run.exitCode, run.errorTail);
    }
    if (!written.isFile()) {
        return failed(ConversionOutcome::OutputMissing, 0, run.errorTail);
    }
    if (written.size() == 0) {
        return failed(ConversionOutcome::OutputEmpty, 0, run.errorTail);
    }
    // A file of that name that this run did not write (left by an earlier run that did not end
    // normally) is replaced rather than trusted.
    const QString cacheFolder = QFileInfo(cacheFile).absolutePath();
    // QFile::rename does not replace an existing file, so the old one is removed first.
    QFile::remove(cacheFile);
    if (!QDir().mkpath(cacheFolder) || !QFile::rename(output, cacheFile)) {
        QFile::remove(cacheFile);
        QDir().rmdir(cacheFolder);
        return failed(ConversionOutcome::CacheWriteFailed);
    }
    if (!m_createdFiles.contains(cacheFile)) {
        m_createdFiles.append(cacheFile);
    }
    return {ConversionOutcome::Converted, cacheFile, 0, {}};
}

ConverterRun DwgConversion::DwgToDxf(
    const QString& exepath, const QString& DwgPath, const QString& outputFolder, bool showWindow)
{
    ConverterRun run;
    if (m_aborted) {
        run.aborted = true;
        return run;
    }
    const QFileInfo drawing(DwgPath);
    // The converter takes a folder and a file name filter rather than a path, so the drawing's
    // path is split.
    const QString inputFolder = converterFolder(drawing.absolutePath());
    const QString output = converterFolder(outputFolder);

    QProcess process;
    process.setProgram(exepath);
    process.setArguments(converterArguments(inputFolder, output, drawing.fileName()));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    setConverterWindowShown(process, converterWindowVisible(showWindow, inputFolder, output));
    QByteArray errorOutput;
    QObject::connect(&process, &QProcess::readyReadStandardError, [&process, &errorOutput] {
        errorOutput += process.readAllStandardError();
        // Only the last 8192 bytes are kept while the converter runs, however much it writes.
        if (errorOutput.size() > ErrorOutputBytesKept) {
            errorOutput = errorOutput.right(ErrorOutputBytesKept);
        }
    });

    startInProcessGroupOfItsOwn(process);
    // From here every return ends the wait shown, through the destructor.
    const WaitShownWhileAlive waitShown(m_waitShown);
    process.start();
    if (!process.waitForStarted(-1)) {
        return run;
    }
    run.started = true;
    const qint64 converterPid = process.processId();

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    m_waits.push_back(&loop);
    // The converter may already have finished, or an abort may have come, before the loop runs;
    // exec would then wait for a finished signal already sent, so it is skipped.
    if (process.state() != QProcess::NotRunning && !m_aborted) {
        loop.exec();
    }
    // The loop is local, so it leaves m_waits before this returns, and abort never quits a loop
    // that is gone.
    m_waits.erase(std::find(m_waits.begin(), m_waits.end(), &loop));

    if (process.state() != QProcess::NotRunning) {
        // Only an abort ends the wait early.
        run.aborted = true;
        // The converter's own helpers go with it.
        endProcessGroup(converterPid);
        process.kill();
        process.waitForFinished(KilledConverterWaitMs);
        return run;
    }
    errorOutput += process.readAllStandardError();
    run.exitStatus = process.exitStatus();
    run.exitCode = process.exitCode();
    run.errorTail = lastLines(errorOutput.right(ErrorOutputBytesKept));
    return run;
}

void DwgConversion::abort()
{
    m_aborted = true;
    // Each quit returns control to its DwgToDxf, which then ends that converter's process group.
    for (QEventLoop* loop : m_waits) {
        loop->quit();
    }
}

void DwgConversion::removeCreatedFiles()
{
    for (const QString& file : std::as_const(m_createdFiles)) {
        QFile::remove(file);
        // The file's own folder goes with it once it is empty.
        QDir().rmdir(QFileInfo(file).absolutePath());
    }
    // Once the list is emptied, dxfForViewing no longer serves these paths from the cache.
    m_createdFiles.clear();
}

} // namespace zelkova
