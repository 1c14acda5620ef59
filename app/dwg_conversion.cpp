/*
 * Turns a DWG drawing into a DXF file by running the outside converter, and keeps each result for
 * the rest of the run. dxfForViewing checks the converter and the drawing, then reuses the file at
 * cachePath when this run wrote it. Otherwise convert makes a temporary output folder, copies a
 * drawing with a non-ASCII path to an ASCII one, and calls DwgToDxf. DwgToDxf waits in a nested
 * event loop listed in m_waits. abort() quits those loops and sets m_aborted so that no later
 * conversion starts. A good result is renamed to its cache name and recorded in m_createdFiles for
 * removeCreatedFiles.
 */
#include "app/dwg_conversion.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "app/converter_platform.h"
#include "app/folder_scan.h"
#include "app/library_command_texts.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/message_boxes.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// How much of the converter's error output is kept, and how many of its last lines are shown.
constexpr qsizetype ErrorOutputBytesKept = 8192;
constexpr qsizetype ErrorLinesShown = 6;
// How long a killed converter is given to end.
constexpr int KilledConverterWaitMs = 5000;
// The busy cursor for the lifetime of the object.
class BusyCursor final {
public:
    // Qt keeps override cursors on a stack, so each BusyCursor restores exactly what it pushed,
    // even when DwgToDxf returns early.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The last lines of the converter's error output, for a message.
QString lastLines(const QByteArray& output)
{
    // Lines are trimmed and empty ones dropped before counting, so blank lines never use up one of
    // the six shown; with ten lines left, mid(4) keeps the last six.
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

void showConversionMessage(QWidget* owner, const QString& text)
{
    showInformation(owner, {}, text, true);
}

// A failure message about the file dxfPath: the path, a line feed, the failure and the
// converter's last error output when there is any.
QString failureText(const QString& dxfPath, const QString& failure, const QString& errorTail)
{
    QString text = QDir::toNativeSeparators(dxfPath) + u'\n' + failure;
    if (!errorTail.isEmpty()) {
        text += u"\n\n"_s + texts::ConverterErrorOutput + u'\n' + errorTail;
    }
    return text;
}

QString withSeparator(const QString& folder)
{
    // Adds a slash only when one is missing: "/tmp" becomes "/tmp/", while "C:/" and "/tmp/" stay
    // as they are.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString converterFolder(const QString& folder)
{
    // QDir::cleanPath drops a trailing separator except after a root ("/", "C:/").
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
}

QStringList converterArguments(
    const QString& inputFolder, const QString& outputFolder, const QString& fileName)
{
    return {converterFolder(inputFolder), converterFolder(outputFolder), u"ACAD2000"_s, u"DXF"_s, u"0"_s,
        u"0"_s, fileName};
}

bool converterWindowVisible(bool showRequested, const QString& inputFolder, const QString& outputFolder)
{
    // After converterFolder a drive root keeps its separator, so "C:\" has three characters while
    // "C:\a" has four and is not a root.
    return showRequested || converterFolder(inputFolder).size() == 3
        || converterFolder(outputFolder).size() == 3;
}

bool isAsciiText(const QString& text)
{
    // An empty text counts as ASCII, since all_of is true on an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() < 0x80; });
}

QString chooseConverterProgram(QWidget* parent, const QString& currentConverter)
{
    OpenFileRequest request;
    request.parent = parent;
    if (!currentConverter.isEmpty()) {
        // Opens in the folder of the converter already chosen; with none, the dialog picks its own
        // folder.
        request.directory = QFileInfo(currentConverter).absolutePath();
    }
    setConverterProgramFilter(request);
    return fileDialogs().openFile(request);
}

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
    if (!modified) {
        return {};
    }
    const QFileInfo drawing(dwgPath);
    // canonicalFilePath resolves links but is empty when Qt cannot see the file, so the absolute
    // path is used then.
    const QString canonical = drawing.canonicalFilePath();
    const QString fullPath = canonical.isEmpty() ? drawing.absoluteFilePath() : canonical;
    const auto nativeFullPath = nativePathOf(fullPath).native();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The native path's code units are hashed byte for byte, so names that differ only in bytes Qt
    // cannot decode still get different keys.
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(nativeFullPath.data()),
        static_cast<qsizetype>(nativeFullPath.size() * sizeof(nativeFullPath[0]))));
    // A zero byte separates the path from the time, so the end of the path cannot run into the
    // time digits and make two different drawings hash alike.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArray::number(modified->toMSecsSinceEpoch()));
    // The first 16 hex digits are the first 8 bytes of the SHA-256 digest.
    const QString key = QString::fromLatin1(hash.result().toHex().left(16));
    const QString baseName = drawing.completeBaseName();
    // A base name that Qt decoded into invalid UTF-16 becomes "drawing"; the key folder still
    // keeps such drawings apart.
    return withSeparator(QDir::fromNativeSeparators(m_programFolder)) + u"dxf-"_s + key + u'/'
        + (baseName.isValidUtf16() ? baseName : u"drawing"_s) + u".dxf"_s;
}

QString DwgConversion::dxfForViewing(const QString& converter, const QString& dwgPath, bool showWindow,
    QWidget* owner, const StatusLine& status)
{
    // These checks come before the cache lookup, so a missing converter or drawing is reported
    // even when a converted file exists.
    if (converter.isEmpty() || !QFileInfo(converter).isFile()) {
        showConversionMessage(owner, texts::ConverterNotFound);
        return {};
    }
    if (!fileExistsAt(dwgPath)) {
        showConversionMessage(owner, QDir::toNativeSeparators(dwgPath) + u'\n' + texts::FileNotFound);
        return {};
    }
    const QString cacheFile = cachePath(dwgPath);
    // A file at the cache name that is not in m_createdFiles is never reused.
    if (m_createdFiles.contains(cacheFile) && QFileInfo(cacheFile).isFile()) {
        return cacheFile;
    }
    // After abort() nothing new is started, but files already converted are still returned above.
    if (m_aborted) {
        return {};
    }
    if (status) {
        status(texts::Converting);
        // Lets the status line paint before waitForStarted blocks the thread.
        QApplication::processEvents();
    }
    const QString dxfPath = convert(converter, dwgPath, cacheFile, showWindow, owner);
    if (status) {
        // Cleared whatever the outcome, including failure and abort.
        status({});
    }
    return dxfPath;
}

QString DwgConversion::workFolder() const
{
    const QString programFolder = QDir::fromNativeSeparators(m_programFolder);
    return isAsciiText(programFolder) ? programFolder : QDir::tempPath();
}

QString DwgConversion::convert(const QString& converter, const QString& dwgPath, const QString& cacheFile,
    bool showWindow, QWidget* owner)
{
    const QString work = withSeparator(workFolder());
    // QTemporaryDir deletes this folder and its contents when convert returns, so the result must
    // be renamed out of it.
    QTemporaryDir outputFolder(work + u"zelkova-convert-XXXXXX"_s);
    if (!outputFolder.isValid()) {
        showConversionMessage(
            owner, failureText(cacheFile, texts::CacheWriteFailed, outputFolder.errorString()));
        return {};
    }

    // The converter gets an ASCII path: a drawing elsewhere is copied into a folder of our own
    // first; the user's folder is only read.
    const QFileInfo drawing(dwgPath);
    QString input = drawing.absoluteFilePath();
    std::optional<QTemporaryDir> inputFolder;
    // A name with non-ASCII characters becomes "drawing" with its suffix, so "café.dwg" is copied
    // as "drawing.dwg"; an empty or non-ASCII suffix becomes "dwg".
    if (!isAsciiText(input)) {
        inputFolder.emplace(work + u"zelkova-input-XXXXXX"_s);
        QString name = drawing.fileName();
        if (!isAsciiText(name)) {
            const QString suffix = drawing.suffix();
            name = u"drawing."_s + (isAsciiText(suffix) && !suffix.isEmpty() ? suffix : u"dwg"_s);
        }
        input = withSeparator(inputFolder->path()) + name;
        std::error_code copyError;
        if (!inputFolder->isValid()
            || !std::filesystem::copy_file(nativePathOf(dwgPath), nativePathOf(input), copyError)) {
            showConversionMessage(owner, failureText(cacheFile, texts::ConverterCopyFailed, {}));
            return {};
        }
    }

    const ConverterRun run = DwgToDxf(converter, input, outputFolder.path(), showWindow);
    if (!run.started) {
        messageBoxes().show(
            {owner, texts::StartFailedCaption, texts::StartFailed, MessageIcon::Critical, false, false});
        return {};
    }
    // An aborted run shows no message, because the program is closing.
    if (run.aborted) {
        return {};
    }
    // The output is looked for under the input's base name, so a copied "drawing.dwg" is looked
    // for as "drawing.dxf", while the cache name keeps the drawing's own name.
    const QString output
        = withSeparator(outputFolder.path()) + QFileInfo(input).completeBaseName() + u".dxf"_s;
    const QFileInfo written(output);
    QString failure;
    // The checks run in this order: crash, non-zero exit, no file, empty file; only the first that
    // applies is reported.
    if (run.exitStatus == QProcess::CrashExit) {
        failure = texts::ConverterCrashed.arg(run.exitCode);
    } else if (run.exitCode != 0) {
        failure = texts::ConverterExitError.arg(run.exitCode);
    } else if (!written.isFile()) {
        failure = texts::FileNotFound;
    } else if (written.size() == 0) {
        failure = texts::ConverterEmptyOutput;
    }
    if (!failure.isEmpty()) {
        showConversionMessage(owner, failureText(cacheFile, failure, run.errorTail));
        return {};
    }
    // A file of that name that this run did not write (left by an earlier run that did not end
    // normally) is replaced rather than trusted.
    const QString cacheFolder = QFileInfo(cacheFile).absolutePath();
    // QFile::rename does not overwrite an existing file, so any old file at the cache name is
    // removed first.
    QFile::remove(cacheFile);
    if (!QDir().mkpath(cacheFolder) || !QFile::rename(output, cacheFile)) {
        QFile::remove(cacheFile);
        // rmdir removes the key folder only when it is empty, so other files in it stay.
        QDir().rmdir(cacheFolder);
        showConversionMessage(owner, failureText(cacheFile, texts::CacheWriteFailed, {}));
        return {};
    }
    // The name is already listed when a cached file vanished from disk and was converted again, so
    // the list holds no duplicates.
    if (!m_createdFiles.contains(cacheFile)) {
        m_createdFiles.append(cacheFile);
    }
    return cacheFile;
}

ConverterRun DwgConversion::DwgToDxf(
    const QString& exepath, const QString& DwgPath, const QString& outputFolder, bool showWindow)
{
    ConverterRun run;
    // A call after abort() reports aborted without starting anything.
    if (m_aborted) {
        run.aborted = true;
        return run;
    }
    const QFileInfo drawing(DwgPath);
    const QString inputFolder = converterFolder(drawing.absolutePath());
    const QString output = converterFolder(outputFolder);

    QProcess process;
    process.setProgram(exepath);
    process.setArguments(converterArguments(inputFolder, output, drawing.fileName()));
    // Input and standard output go to the null device, so only the error output is ever read.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    setConverterWindowShown(process, converterWindowVisible(showWindow, inputFolder, output));
    QByteArray errorOutput;
    // Only the newest 8192 bytes are kept while reading, so the buffer cannot grow without bound.
    QObject::connect(&process, &QProcess::readyReadStandardError, [&process, &errorOutput] {
        errorOutput += process.readAllStandardError();
        if (errorOutput.size() > ErrorOutputBytesKept) {
            errorOutput = errorOutput.right(ErrorOutputBytesKept);
        }
    });

    // Must be set before start, because it acts in the child between fork and exec.
    startInProcessGroupOfItsOwn(process);
    const BusyCursor busy;
    process.start();
    // -1 waits without a time limit; on failure run.started stays false and convert reports that
    // the start failed.
    if (!process.waitForStarted(-1)) {
        return run;
    }
    run.started = true;
    // Read now, while the process runs, because processId gives 0 once it has ended.
    const qint64 converterPid = process.processId();

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    m_waits.push_back(&loop);
    // The converter may already have ended, or abort() may already have run, before the loop
    // starts; exec would then wait for a finished signal that was already sent.
    if (process.state() != QProcess::NotRunning && !m_aborted) {
        loop.exec();
    }
    // Removed by address, so the loops of other waits stay listed.
    m_waits.erase(std::find(m_waits.begin(), m_waits.end(), &loop));

    if (process.state() != QProcess::NotRunning) {
        // Only an abort ends the wait early.
        run.aborted = true;
        // The converter's own helpers go with it.
        endProcessGroup(converterPid);
        // kill also ends the converter on Windows, where endProcessGroup does nothing; the wait
        // then collects it for at most 5000 ms.
        process.kill();
        process.waitForFinished(KilledConverterWaitMs);
        return run;
    }
    // Picks up what arrived after the last readyRead signal; right() then trims the buffer to 8192
    // bytes again.
    errorOutput += process.readAllStandardError();
    run.exitStatus = process.exitStatus();
    run.exitCode = process.exitCode();
    run.errorTail = lastLines(errorOutput.right(ErrorOutputBytesKept));
    return run;
}

void DwgConversion::abort()
{
    // Set first, so a DwgToDxf that is about to enter its loop sees it and does not wait.
    m_aborted = true;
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
    // Cleared even for files that could not be removed, so those are never tried again.
    m_createdFiles.clear();
}

} // namespace zelkova
