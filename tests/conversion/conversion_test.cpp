// The conversion command with the stand-in converter (tests/stand_ins/fake_converter): its arguments, the
// cache of converted files, the failures and their messages, the program closing during the
// wait, and the hand-off to the viewer.
#include <csignal>
#include <filesystem>
#include <fstream>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "browser/conversion_commands.h"
#include "library/converter_platform.h"
#include "library/converter_rules.h"
#include "library/dwg_conversion.h"
#include "library/folder_scan.h"
#include "platform/widgets/file_dialogs.h"
#include "tests/support/recording_file_dialogs.h"
#include "tests/support/recording_message_boxes.h"
#include "viewer/marimo_zoomer_form.h"

using namespace Qt::Literals::StringLiterals;
using zelkova::DwgConversion;
using zelkova::MessageIcon;
using zelkova::RecordingMessageBoxes;

namespace {

const QString FakeConverter = QStringLiteral(FAKE_CONVERTER);

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write a fixture");
    }
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder below folder, relative to it, sorted.
QStringList tree(const QString& folder)
{
    QStringList entries;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        entries.append(QDir(folder).relativeFilePath(it.next()));
    }
    entries.sort();
    return entries;
}

// A viewer that records how the hand-off drives it.
struct ViewerDouble {
    void openFile(const QString& name) { calls.append(u"open "_s + name); }
    QStringList calls;
};

} // namespace

class ConversionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void argumentsAndFolders();
    void missingConverterOrDrawing();
    void startThatFails();
    void convertsWithTheSevenArguments();
    void failedRuns_data();
    void failedRuns();
    void cachedResultAndChangedDrawing();
    void sameNameInTwoFolders();
    void japaneseFolderIsCopiedFirst();
    void closingDuringTheWait();
    void closingEndsTheConvertersHelpers();
    void handOffResetsColourAndReloads();
    void registeringTheConverter();
    void drawingWhoseNameIsNotUtf8IsConverted();
    void registrationDialogListsProgramsAndFolders();

private:
    // The arguments of each run of the stand-in since init().
    QList<QStringList> runs() const;
    QString convert(DwgConversion& conversion, const QString& dwg);
    QStringList messages() const;

    std::optional<QTemporaryDir> m_root;
    QString m_program;
    QString m_library;
    QString m_log;
    std::optional<RecordingMessageBoxes> m_boxes;
    QStringList m_status;
};

void ConversionTest::init()
{
    m_root.emplace();
    QVERIFY(m_root->isValid());
    m_program = m_root->filePath(u"program"_s);
    m_library = m_root->filePath(u"library"_s);
    QVERIFY(QDir().mkpath(m_program));
    QVERIFY(QDir().mkpath(m_library));
    m_log = m_root->filePath(u"converter.log"_s);
    qputenv("ZELKOVA_FAKE_CONVERTER_LOG", QFile::encodeName(m_log));
    qunsetenv("ZELKOVA_FAKE_CONVERTER_MODE");
    qunsetenv("ZELKOVA_FAKE_CONVERTER_DXF");
    qunsetenv("ZELKOVA_FAKE_CONVERTER_ASCII_ONLY");
    m_boxes.emplace();
    m_status.clear();
}

void ConversionTest::cleanup()
{
    m_boxes.reset();
    m_root.reset();
}

QList<QStringList> ConversionTest::runs() const
{
    QList<QStringList> result;
    for (const QString& run : QString::fromUtf8(readFile(m_log)).split(u"\n\n"_s, Qt::SkipEmptyParts)) {
        result.append(run.split(u'\n', Qt::SkipEmptyParts));
    }
    return result;
}

QString ConversionTest::convert(DwgConversion& conversion, const QString& dwg)
{
    return convertForViewing(conversion, FakeConverter, dwg, false, nullptr,
        [this](const QString& text) { m_status.append(text); });
}

QStringList ConversionTest::messages() const
{
    QStringList texts;
    for (const zelkova::MessageRequest& request : m_boxes->requests) {
        texts.append(request.text);
    }
    return texts;
}

void ConversionTest::argumentsAndFolders()
{
    QCOMPARE(zelkova::converterArguments(u"/lib/sub/"_s, u"/opt/zelkova"_s, u"a.dwg"_s),
        (QStringList {QDir::toNativeSeparators(u"/lib/sub"_s), QDir::toNativeSeparators(u"/opt/zelkova"_s),
            u"ACAD2000"_s, u"DXF"_s, u"0"_s, u"0"_s, u"a.dwg"_s}));
    QCOMPARE(zelkova::converterFolder(u"/"_s), QDir::toNativeSeparators(u"/"_s));
    QVERIFY(!zelkova::converterWindowVisible(false, u"/lib"_s, u"/opt/zelkova"_s));
    QVERIFY(zelkova::converterWindowVisible(true, u"/lib"_s, u"/opt/zelkova"_s));
    // A drive root (three characters, as C:\) shows the window whatever the option says.
    QVERIFY(zelkova::converterWindowVisible(false, u"/lib"_s, u"C:\\"_s));
    QVERIFY(zelkova::isAsciiText(u"C:\\lib\\a b.dwg"_s));
    QVERIFY(!zelkova::isAsciiText(u"/lib/部品"_s));
}

void ConversionTest::missingConverterOrDrawing()
{
    DwgConversion conversion(m_program);
    const QString dwg = writeFile(m_library + u"/a.dwg"_s, "drawing a");
    QCOMPARE(convertForViewing(conversion, QString(), dwg, false, nullptr), QString());
    QCOMPARE(convertForViewing(conversion, m_root->filePath(u"ODAFileConverter"_s), dwg, false, nullptr),
        QString());
    const QString gone = m_library + u"/gone.dwg"_s;
    QCOMPARE(convert(conversion, gone), QString());
    QCOMPARE(messages(),
        (QStringList {u"ODAFileConverter.exe が見つかりません．"_s,
            u"ODAFileConverter.exe が見つかりません．"_s,
            QDir::toNativeSeparators(gone) + u"\nファイルが見つかりません．"_s}));
    QVERIFY(m_boxes->requests.front().centredOnScreen);
    QVERIFY(runs().isEmpty());
    QVERIFY(m_status.isEmpty());
}

void ConversionTest::startThatFails()
{
    DwgConversion conversion(m_program);
    const QString dwg = writeFile(m_library + u"/a.dwg"_s, "drawing a");
    // A registered file that is no program.
    const QString notAProgram = writeFile(m_root->filePath(u"ODAFileConverter.exe"_s), "text");
    QCOMPARE(convertForViewing(conversion, notAProgram, dwg, false, nullptr,
                 [this](const QString& text) { m_status.append(text); }),
        QString());
    QCOMPARE(m_boxes->requests.size(), 1U);
    QCOMPARE(m_boxes->requests[0].text, u"起動に失敗しました．"_s);
    QCOMPARE(m_boxes->requests[0].caption, u"エラー"_s);
    QCOMPARE(m_boxes->requests[0].icon, MessageIcon::Critical);
    QCOMPARE(m_status, (QStringList {u"DWG->DXF 変換中... "_s, QString()}));
    QCOMPARE(tree(m_program), QStringList());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void ConversionTest::convertsWithTheSevenArguments()
{
    DwgConversion conversion(m_program);
    const QString dwg = writeFile(m_library + u"/sub/a.b.dwg"_s, "drawing a");
    const QStringList libraryBefore = tree(m_library);
    const QString dxf = convert(conversion, dwg);
    QVERIFY(!dxf.isEmpty());
    QVERIFY(messages().isEmpty());
    QCOMPARE(dxf, conversion.cachePath(dwg));
    // The drawing's own name, in a folder of the program's folder named by the hash.
    QCOMPARE(QFileInfo(dxf).fileName(), u"a.b.dxf"_s);
    const QDir cacheFolder = QFileInfo(dxf).dir();
    QCOMPARE(QFileInfo(cacheFolder.absolutePath()).absolutePath(), m_program);
    QVERIFY(QRegularExpression(u"^dxf-[0-9a-f]{16}$"_s).match(cacheFolder.dirName()).hasMatch());
    QCOMPARE(readFile(dxf), QByteArray("drawing a"));
    QCOMPARE(conversion.createdFiles(), QStringList {dxf});
    QCOMPARE(m_status, (QStringList {u"DWG->DXF 変換中... "_s, QString()}));

    // Folders without a trailing separator, the fixed four, and the file name.
    const QList<QStringList> received = runs();
    QCOMPARE(received.size(), 1);
    const QStringList& arguments = received.front();
    QCOMPARE(arguments.size(), 7);
    QCOMPARE(arguments[0], QDir::toNativeSeparators(m_library + u"/sub"_s));
    QVERIFY2(arguments[1].startsWith(QDir::toNativeSeparators(m_program + u"/zelkova-convert-"_s)),
        qPrintable(arguments[1]));
    QVERIFY(!arguments[1].endsWith(QDir::separator()));
    QCOMPARE(arguments.mid(2), (QStringList {u"ACAD2000"_s, u"DXF"_s, u"0"_s, u"0"_s, u"a.b.dwg"_s}));

    // The converter's own folder is gone, the user's folder untouched; only the run's files are
    // removed at the end, a DXF file of someone else's stays.
    const QString othersFile = writeFile(m_program + u"/mine.dxf"_s, "not ours");
    QCOMPARE(tree(m_program),
        (QStringList {cacheFolder.dirName(), cacheFolder.dirName() + u"/a.b.dxf"_s, u"mine.dxf"_s}));
    QCOMPARE(tree(m_library), libraryBefore);
    conversion.removeCreatedFiles();
    QCOMPARE(tree(m_program), QStringList {u"mine.dxf"_s});
    QVERIFY(conversion.createdFiles().isEmpty());
    QVERIFY(QFile::exists(othersFile));
}

void ConversionTest::failedRuns_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("writes nothing") << QByteArray("nothing")
                                    << QStringList {u"\nファイルが見つかりません．"_s};
    QTest::addRow("exit with an error")
        << QByteArray("fail")
        << QStringList {
               u"（終了コード 3）"_s, u"first line of the error output"_s, u"could not be converted"_s};
    QTest::addRow("half a file, then an error")
        << QByteArray("partial") << QStringList {u"（終了コード 1）"_s, u"stopped half way"_s};
    QTest::addRow("empty file") << QByteArray("empty") << QStringList {u"空のファイル"_s};
    QTest::addRow("crash") << QByteArray("crash") << QStringList {u"異常終了"_s, u"about to crash"_s};
}

// Regression: a converter that failed, crashed or wrote an empty file went unreported, and what it
// left was shown and kept; now the message says what happened and nothing is kept.
void ConversionTest::failedRuns()
{
    QFETCH(QByteArray, mode);
    QFETCH(QStringList, expected);
    qputenv("ZELKOVA_FAKE_CONVERTER_MODE", mode);
    DwgConversion conversion(m_program);
    const QString dwg = writeFile(m_library + u"/a.dwg"_s, "drawing a");
    QCOMPARE(convert(conversion, dwg), QString());
    QCOMPARE(runs().size(), 1);
    const QStringList shown = messages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QDir::toNativeSeparators(conversion.cachePath(dwg)) + u'\n'),
        qPrintable(shown[0]));
    for (const QString& part : expected) {
        QVERIFY2(shown[0].contains(part), qPrintable(shown[0]));
    }
    QCOMPARE(tree(m_program), QStringList());
    QVERIFY(conversion.createdFiles().isEmpty());
    QCOMPARE(m_status.size(), 2);
}

void ConversionTest::cachedResultAndChangedDrawing()
{
    DwgConversion conversion(m_program);
    const QString dwg = writeFile(m_library + u"/a.dwg"_s, "first");
    const QString first = convert(conversion, dwg);
    QCOMPARE(readFile(first), QByteArray("first"));
    // Again for the same drawing: at once, without the converter.
    m_status.clear();
    QCOMPARE(convert(conversion, dwg), first);
    QCOMPARE(runs().size(), 1);
    QVERIFY(m_status.isEmpty());

    // Regression: a drawing changed on disk showed the old conversion; it is converted again.
    writeFile(dwg, "second");
    QFile changed(dwg);
    QVERIFY(changed.open(QIODevice::ReadWrite));
    QVERIFY(changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    const QString second = convert(conversion, dwg);
    QVERIFY(second != first);
    QCOMPARE(readFile(second), QByteArray("second"));
    QCOMPARE(runs().size(), 2);
    QCOMPARE(conversion.createdFiles(), (QStringList {first, second}));
    QVERIFY(messages().isEmpty());

    // A file at a cache name that this run did not write (an earlier run that ended abnormally)
    // is not trusted: a new conversion replaces it.
    DwgConversion nextRun(m_program);
    QCOMPARE(convert(nextRun, dwg), second);
    QCOMPARE(runs().size(), 3);
}

// Regression: two drawings of the same name in two folders shared one DXF file, so the second
// showed the first one's picture.
void ConversionTest::sameNameInTwoFolders()
{
    DwgConversion conversion(m_program);
    const QString a = writeFile(m_library + u"/one/x.dwg"_s, "drawing one");
    const QString b = writeFile(m_library + u"/two/x.dwg"_s, "drawing two");
    const QString dxfA = convert(conversion, a);
    const QString dxfB = convert(conversion, b);
    QVERIFY(!dxfA.isEmpty() && !dxfB.isEmpty());
    QVERIFY(dxfA != dxfB);
    QCOMPARE(readFile(dxfA), QByteArray("drawing one"));
    QCOMPARE(readFile(dxfB), QByteArray("drawing two"));
    QCOMPARE(runs().size(), 2);
}

void ConversionTest::japaneseFolderIsCopiedFirst()
{
    // This converter fails on any non-ASCII argument, as real ones are known to.
    qputenv("ZELKOVA_FAKE_CONVERTER_ASCII_ONLY", "1");
    const QString folder = m_library + u"/部品/ねじ"_s;
    const QString dwg = writeFile(folder + u"/六角ボルト.dwg"_s, "bolt");
    const QString ascii = writeFile(folder + u"/nut.dwg"_s, "nut");

    // A program folder with a Japanese name as well: the converter writes elsewhere, the result
    // still lands in the program folder.
    const QString program = m_root->filePath(u"プログラム"_s);
    QVERIFY(QDir().mkpath(program));
    DwgConversion conversion(program);
    const QString dxf = convert(conversion, dwg);
    QVERIFY2(!dxf.isEmpty(), qPrintable(messages().join(u'\n')));
    QCOMPARE(QFileInfo(QFileInfo(dxf).absolutePath()).absolutePath(), program);
    QCOMPARE(QFileInfo(dxf).fileName(), u"六角ボルト.dxf"_s);
    QCOMPARE(readFile(dxf), QByteArray("bolt"));
    QCOMPARE(readFile(convert(conversion, ascii)), QByteArray("nut"));
    QVERIFY(messages().isEmpty());

    const QList<QStringList> received = runs();
    QCOMPARE(received.size(), 2);
    for (const QStringList& arguments : received) {
        QVERIFY(zelkova::isAsciiText(arguments.join(u' ')));
        QVERIFY(!arguments[0].startsWith(QDir::toNativeSeparators(m_library)));
    }
    QCOMPARE(received[0][6], u"drawing.dwg"_s);
    QCOMPARE(received[1][6], u"nut.dwg"_s);
    // The user's folder is only read; the temporary folders are gone.
    QCOMPARE(tree(folder), (QStringList {u"nut.dwg"_s, u"六角ボルト.dwg"_s}));
    QCOMPARE(tree(program).size(), 4); // two folders of one file each
}

void ConversionTest::closingDuringTheWait()
{
    qputenv("ZELKOVA_FAKE_CONVERTER_MODE", "hang");
    DwgConversion conversion(m_program);
    const QString dwg = writeFile(m_library + u"/a.dwg"_s, "drawing a");
    bool busyCursorDuringWait = false;
    int ticks = 0;
    // The windows answer during the wait: this timer runs, and closes the program once the
    // converter has been started.
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        ++ticks;
        if (conversion.isConverting() && runs().size() == 1) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            busyCursorDuringWait = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
            conversion.abort();
        }
    });
    closer.start();
    QCOMPARE(convert(conversion, dwg), QString());
    closer.stop();
    QVERIFY(ticks > 0);
    QVERIFY(busyCursorDuringWait);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(!conversion.isConverting());
    // The converter was ended; nothing is shown and nothing kept, and no conversion starts now.
    QVERIFY(messages().isEmpty());
    QCOMPARE(tree(m_program), QStringList());
    QCOMPARE(convert(conversion, dwg), QString());
    QCOMPARE(runs().size(), 1);
}

void ConversionTest::handOffResetsColourAndReloads()
{
    ViewerDouble viewerDouble;
    zelkova::handOffToViewer(viewerDouble, u"/p/a.dxf"_s);
    QCOMPARE(viewerDouble.calls, QStringList {u"open /p/a.dxf"_s});

    // The real viewer: an open one in white mode gets the new file in colour mode.
    zelkova::TMarimoZoomerForm viewer;
    viewer.setDxfFullName(u"/p/old.dxf"_s);
    viewer.setColourMode(1);
    viewer.show();
    zelkova::handOffToViewer(viewer, u"/p/new.dxf"_s);
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.colourMode(), 0);
    QCOMPARE(viewer.dxfFileName(), u"/p/new.dxf"_s);
    // Loaded at once: the load names the window after the file first.
    QCOMPARE(viewer.windowTitle(), u"new.dxf"_s);
}

#ifndef Q_OS_WIN
// Whether a process runs (a zombie waiting for its parent no longer does).
static bool processRuns(qint64 pid)
{
    QFile stat(u"/proc/"_s + QString::number(pid) + u"/stat"_s);
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}
#endif

void ConversionTest::closingEndsTheConvertersHelpers()
{
#ifdef Q_OS_WIN
    QSKIP("the converter's helpers are ended through its process group, which Windows lacks");
#else
    const QString pidFile = m_root->filePath(u"helper.pid"_s);
    qputenv("ZELKOVA_FAKE_CONVERTER_MODE", "hang-with-helper");
    qputenv("ZELKOVA_FAKE_CONVERTER_HELPER_PID", QFile::encodeName(pidFile));
    DwgConversion conversion(m_program);
    const QString dwg = writeFile(m_library + u"/a.dwg"_s, "drawing a");
    qint64 helper = 0;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        const QByteArray written = readFile(pidFile);
        if (written.endsWith('\n')) {
            helper = written.trimmed().toLongLong();
            conversion.abort();
        }
    });
    closer.start();
    QCOMPARE(convert(conversion, dwg), QString());
    closer.stop();
    qunsetenv("ZELKOVA_FAKE_CONVERTER_HELPER_PID");
    QVERIFY(helper > 0);
    const bool ended = QTest::qWaitFor([helper] { return !processRuns(helper); }, 5000);
    if (!ended) {
        ::kill(static_cast<pid_t>(helper), SIGKILL);
    }
    QVERIFY2(ended, "the converter's helper outlived the program");
#endif
}

void ConversionTest::drawingWhoseNameIsNotUtf8IsConverted()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps file names in UTF-16: no name there is a byte string that is not UTF-8");
#else
    // As the folder walk names it: the bytes 0xFF 0x93 kept as lone surrogates.
    const std::filesystem::path native = zelkova::nativePathOf(m_library) / "bad\xff\x93.dwg";
    std::ofstream(native, std::ios::binary) << "drawing with bytes";
    const QString dwg = m_library + u'/' + zelkova::nameFromNative(native.filename());
    QVERIFY(!QFile::exists(dwg));
    DwgConversion conversion(m_program);
    const QString dxf = convert(conversion, dwg);
    QCOMPARE(messages(), QStringList());
    QVERIFY(dxf.endsWith(u"/drawing.dxf"_s));
    QCOMPARE(readFile(dxf), QByteArray("drawing with bytes"));
    // Another drawing of such a name in the same folder gets a file of its own.
    const std::filesystem::path other = zelkova::nativePathOf(m_library) / "bad\xfe\x93.dwg";
    std::ofstream(other, std::ios::binary) << "the other drawing";
    const QString otherDxf
        = convert(conversion, m_library + u'/' + zelkova::nameFromNative(other.filename()));
    QVERIFY(otherDxf != dxf);
    QCOMPARE(readFile(otherDxf), QByteArray("the other drawing"));
    std::filesystem::remove(native);
    std::filesystem::remove(other);
#endif
}

void ConversionTest::registeringTheConverter()
{
    zelkova::RecordingFileDialogs dialogs;
    dialogs.answer = m_root->filePath(u"ODAFileConverter"_s);
    QCOMPARE(zelkova::chooseConverterProgram(nullptr, u"/opt/oda/ODAFileConverter"_s), dialogs.answer);
    dialogs.answer.clear();
    QCOMPARE(zelkova::chooseConverterProgram(nullptr, QString()), QString());
    QCOMPARE(dialogs.requests.size(), 2U);
    // On Windows a path without a drive is on the current one.
    QCOMPARE(dialogs.requests[0].directory, QFileInfo(u"/opt/oda"_s).absoluteFilePath());
#ifdef Q_OS_WIN
    QCOMPARE(dialogs.requests[0].nameFilter, u"*.exe (*.exe)"_s);
#else
    QVERIFY(dialogs.requests[0].executablesOnly);
#endif
}

// The names a shown file dialog lists in its current folder, once its model has read them.
static QStringList listedNames(QFileDialog& dialog, int expected)
{
    auto* view = dialog.findChild<QAbstractItemView*>(u"listView"_s);
    if (view == nullptr) {
        return {};
    }
    QStringList names;
    // On a time-out the names read last are compared, and the difference shows.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            names.clear();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                names.append(view->model()->index(row, 0, root).data().toString());
            }
            return names.size() >= expected;
        },
        5000));
    names.sort();
    return names;
}

void ConversionTest::registrationDialogListsProgramsAndFolders()
{
    const QString folder = m_root->filePath(u"oda"_s);
    const QString program = writeFile(folder + u"/ODAFileConverter"_s, "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
    writeFile(folder + u"/readme.txt"_s, "text");
    QVERIFY(QDir().mkpath(folder + u"/lib"_s));

    zelkova::OpenFileRequest request;
    request.directory = folder;
    const zelkova::ConverterProgramFilter filter = zelkova::converterProgramFilter();
    request.nameFilter = filter.nameFilter;
    request.defaultSuffix = filter.defaultSuffix;
    request.executablesOnly = filter.executablesOnly;
    QFileDialog dialog(nullptr, QString(), request.directory, request.nameFilter);
    zelkova::prepareOpenFileDialog(dialog, request);
    dialog.show();
#ifdef Q_OS_WIN
    QCOMPARE(listedNames(dialog, 1), QStringList {u"lib"_s});
#else
    QCOMPARE(listedNames(dialog, 2), (QStringList {u"ODAFileConverter"_s, u"lib"_s}));
#endif
}

QTEST_MAIN(ConversionTest)
#include "conversion_test.moc"
