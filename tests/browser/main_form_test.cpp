/*
 * Drives the main window through its settings file, folder list, subfolder and drawing lists,
 * paging, cell highlighting, description file and menus. Each test gets fresh program and library
 * folders from MainFormHome. A test writes the settings file and ZelkovaTopDirs.txt before open(),
 * acts on the form's widgets, actions and slots, then calls close() so the window writes its files
 * back, and reads them to check what survived. Tests that need previews copy real drawings from
 * the shared test data, so they begin with REQUIRE_DRAWINGS. Message boxes and folder dialogs go
 * to recording objects that supply the answers and keep the requests.
 */
#include <filesystem>
#include <memory>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "browser/drop_down_combo_box.h"
#include "browser/zelkova_main_form.h"
#include "dwgpreview/dwg_cell_picture.h"
#include "library/folder_scan.h"
#include "library/library_rules.h"
#include "platform/text/ini_file.h"
#include "platform/text/text_file.h"
#include "platform/widgets/stay_on_top.h"
#include "tests/browser/main_form_cells.h"
#include "tests/browser/main_form_home.h"
#include "tests/support/recording_file_dialogs.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/test_data.h"
#include "viewer/marimo_zoomer_form.h"

using namespace Qt::Literals::StringLiterals;

namespace zelkova {

namespace {

// The real drawings of the shared test data, or a skip when they are absent.
#define REQUIRE_DRAWINGS()                                                                                   \
    do {                                                                                                     \
        if (drawingSources().isEmpty()) {                                                                    \
            QSKIP("NOTICE: the shared test drawings are absent; this test is skipped");                      \
        }                                                                                                    \
    } while (false)

// Gets the .dwg files of the shared data's dwg folder in name order, and an empty list when no
// data directory is set, which REQUIRE_DRAWINGS turns into a skip. The directory is joined to
// "dwg" without a separator, so its string must already end in one.
QStringList drawingSources()
{
    const QString dir = test::sharedTestDataDir();
    if (dir.isEmpty()) {
        return {};
    }
    QStringList sources;
    const QDir drawings(dir + u"dwg"_s);
    for (const QString& name : drawings.entryList({u"*.dwg"_s}, QDir::Files, QDir::Name)) {
        sources.append(drawings.filePath(name));
    }
    return sources;
}

// A drawing with a preview the grid can show.
QString readableDrawing()
{
    // Does not check that the file exists; every caller that needs a preview runs REQUIRE_DRAWINGS
    // first.
    return test::sharedTestDataDir() + u"dwg/sample_AC1015.dwg"_s;
}

// Copies count real drawings into folder as f000.dwg, f001.dwg, ...
void copyDrawings(const QString& folder, int count, const QString& prefix = u"f"_s)
{
    // mkpath makes every missing parent, so folder may be a new path several levels below the
    // library.
    QDir().mkpath(folder);
    const QStringList sources = drawingSources();
    for (int i = 0; i < count; ++i) {
        // Three-digit zero padding keeps name order equal to number order: i = 7 gives f007.dwg
        // and i = 94 gives f094.dwg. Paging asserts such as "f030.dwg" in the first cell of page 2
        // depend on this.
        const QString target
            = folder + u'/' + prefix + QString::number(i).rightJustified(3, u'0') + u".dwg"_s;
        // i modulo the source count cycles through the shared drawings, so 95 copies made from
        // fewer sources repeat them. The source list must not be empty, which REQUIRE_DRAWINGS
        // ensures. QFile::copy does not overwrite, so each target must be new.
        QVERIFY(QFile::copy(sources[i % sources.size()], target));
    }
}

void copyDrawing(const QString& target)
{
    // Parent folders are made first, so nested targets such as x/y/b.dwg can be copied in one
    // call.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QVERIFY(QFile::copy(readableDrawing(), target));
}

void writeLines(const QString& path, const QStringList& lines)
{
    // Writes UTF-8 with the format's second flag set. This is the counterpart of the {Utf8, false}
    // format that handEditedTextFilesKeepTheirBytes reads back from a file written without a mark.
    QVERIFY(writeTextFile(path, lines, TextFileFormat {TextEncoding::Utf8, true}));
}

using test::image;
using test::moveOnto;
using test::panel;

int flatCells(TZelkovaMainForm& form)
{
    // The highlighted cell is drawn with NoFrame while the others keep a Panel frame, so this
    // count is the number of highlighted cells on the page: 1 after a cell is chosen and 0 when
    // the pointer is on an empty cell.
    int flat = 0;
    for (int i = 0; i < CellsPerPage; ++i) {
        flat += panel(form, i)->frameShape() == QFrame::NoFrame ? 1 : 0;
    }
    return flat;
}

bool isBlack(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Masking with 0xFFFFFF drops the alpha byte of the QRgb, so only the colour decides.
            // An image with no pixels counts as black.
            if ((picture.pixel(x, y) & 0xFFFFFFu) != 0) {
                return false;
            }
        }
    }
    return true;
}

QString native(const QString& path)
{
    // The form shows paths with native separators, so expected paths go through this before
    // comparison; on Windows "/" becomes "\".
    return QDir::toNativeSeparators(path);
}

} // namespace

// The base is private because only the slots use setUp, tearDown, open and close. init and cleanup
// bracket each slot, so every test starts with new folders, no settings file and no window.
class MainFormTest final : public QObject, private test::MainFormHome {
    Q_OBJECT

private:
    // The window shown on a folder of 95 drawings (four pages).
    TZelkovaMainForm& openShownOnFourPages()
    {
        // The paging asserts show pages of 30 cells, so 95 drawings fill pages that start at 0,
        // 30, 60 and 90, and the last page holds 5 cells. The window is shown here, but callers
        // still wait for it to be exposed.
        const QString folder = library() + u"/many"_s;
        copyDrawings(folder, 95);
        TZelkovaMainForm& form = open({folder});
        form.show();
        return form;
    }

private slots:
    // The test fails at once when either temporary folder could not be made, before ZELKOVA_HOME
    // could point at a missing folder.
    void init() { QVERIFY(setUp()); }

    void cleanup() { tearDown(); }

    void firstStartUsesDefaults()
    {
        // No settings file and no folder list exist yet, so everything the window shows comes from
        // its defaults.
        TZelkovaMainForm& form = open();
        // The program folder is the ZELKOVA_HOME folder set by setUp, and with no list it becomes
        // the single top folder.
        QCOMPARE(form.programFolderPath(), native(home()));
        QCOMPARE(form.ComboBox1->count(), 1);
        QCOMPARE(form.ComboBox1->currentText(), native(home()));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // The window is centred with integer division: a 1920-wide screen and a 274-wide window
        // give x = (1920 − 274) / 2 = 823.
        QCOMPARE(form.x(), (screen.width() - form.width()) / 2);
        QCOMPARE(form.y(), (screen.height() - form.height()) / 2);
        // The default size is multiplied by the display scale in percent and then divided by 100:
        // at 150 it becomes 41100 × 47400 / 100 = 411 × 474.
        QCOMPARE(form.size(), QSize(274, 316) * form.displayScale() / 100);
        QCOMPARE(form.CAD1->title(), u"ターゲット = BricsCAD"_s);
        QCOMPARE(form.LISP1->text(), u"■ロード PRUNEZQ508.lsp"_s);
        QCOMPARE(form.N10->title(), u"プレビューイメージ=拡大"_s);
        QVERIFY(isStayOnTop(form));
        // The second number is the page count, so a program folder without drawings reads page 1
        // of 0.
        QCOMPARE(form.Label1->text(), u"1 / 0"_s);
        // The title is the listed subfolder relative to the top folder, so the top itself shows as
        // a lone separator.
        QCOMPARE(form.windowTitle(), native(u"/"_s));

        // Destroying the window writes both files, which the rest of the test reads.
        close();
        // The settings file takes the test executable's base name plus ".ini" and lives in the
        // program folder.
        const auto ini = IniFile::load(home() + u'/'
            + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u".ini"_s);
        QVERIFY(ini.hasValue());
        const QString missing = u"<missing>"_s;
        // Each of these section and key pairs must be present after exit. A key that comes back as
        // the sentinel was not written, and the failure message names the key.
        const char16_t* const keys[][2] = {{u"Form", u"Width"}, {u"Form", u"Height"}, {u"Form", u"Left"},
            {u"Form", u"Top"}, {u"ODA", u"FullName"}, {u"DWG", u"topDir"}, {u"ODA", u"dispFlag"},
            {u"CAD", u"target"}, {u"Cad", u"lspName"}, {u"Cad", u"funcName1"}, {u"Cad", u"funcName2"},
            {u"Cad", u"cut"}, {u"Cad", u"repeat"}, {u"Cad", u"explode"}, {u"Cad", u"purge"},
            {u"Cad", u"useLsp"}, {u"Cad", u"useFunc1"}, {u"Cad", u"useFunc2"}, {u"Image", u"Clip"}};
        for (const auto& key : keys) {
            QVERIFY2(
                ini->readString(key[0], key[1], missing) != missing, qPrintable(QString::fromUtf16(key[1])));
        }
        // The target stored is the whole menu title, not only the CAD name.
        QCOMPARE(ini->readString(u"CAD", u"target", missing), u"ターゲット = BricsCAD"_s);
        QCOMPARE(ini->readString(u"DWG", u"topDir", missing), native(home()));
        const auto topDirs = readTextFile(home() + u"/ZelkovaTopDirs.txt"_s);
        QVERIFY(topDirs.hasValue());
        // The list written holds the program folder alone, in native form.
        QCOMPARE(topDirs->lines, QStringList {native(home())});
    }

    void settingsRoundTripWithMixedCaseKeys()
    {
        // other is second in the sorted list but is named by TopDir, so the selection must follow
        // the stored TopDir rather than the list order.
        const QString other = library() + u"/other"_s;
        QDir().mkpath(other);
        QDir().mkpath(library() + u"/first"_s);
        const QString iniPath = home() + u'/'
            + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u".ini"_s;
        // Sections and keys are written in mixed case and TOP is prefixed with a dollar sign, so
        // every lookup must ignore case and accept that prefix.
        writeLines(iniPath,
            {u"[form]"_s, u"WIDTH=300"_s, u"height=330"_s, u"left=10"_s, u"TOP=$14"_s, u"[oda]"_s,
                u"fullname=/opt/oda/ODAFileConverter"_s, u"DispFlag=5"_s, u"[dwg]"_s,
                u"TopDir="_s + native(other), u"[cad]"_s, u"Target=ターゲット = IJCAD"_s,
                u"LSPNAME=/lisp/my.lsp"_s, u"funcname1="_s, u"FUNCNAME2=myfunc"_s, u"CUT=0"_s, u"Repeat=0"_s,
                u"explode=1"_s, u"PURGE=1"_s, u"uselsp=0"_s, u"usefunc1=1"_s, u"usefunc2=0"_s, u"[IMAGE]"_s,
                u"clip=0"_s});
        TZelkovaMainForm& form = open({library() + u"/first"_s, other});
        QCOMPARE(form.size(), QSize(300, 330));
        // TOP=$14 is read as 20, a dollar-prefixed hexadecimal value (0x14 = 20).
        QCOMPARE(form.pos(), QPoint(10, 20));
        QCOMPARE(form.converterPath(), u"/opt/oda/ODAFileConverter"_s);
        // DispFlag=5 comes back as a checked converter option, and at exit it is written back as
        // 1.
        QVERIFY(form.ODAFileConverter2->isChecked());
        QCOMPARE(form.ComboBox1->currentText(), native(other));
        QCOMPARE(form.CAD1->title(), u"ターゲット = IJCAD"_s);
        // The menu text shows only the file name of the stored LISP path.
        QCOMPARE(form.LISP1->text(), u"■ロード my.lsp"_s);
        const InsertionSettings settings = form.insertionSettings();
        QCOMPARE(settings.lspName, u"/lisp/my.lsp"_s);
        QCOMPARE(settings.funcName1, u"pqa_dxfIn_exp"_s); // empty gives the default
        QCOMPARE(settings.funcName2, u"myfunc"_s);
        QVERIFY(!settings.cutFlag && !settings.repeatFlag && settings.expFlag && settings.purgeFlag);
        QVERIFY(!settings.useLspFlag && settings.useFunc1Flag && !settings.useFunc2Flag);
        // clip=0 turns clipping off, and the menu title shows the unenlarged choice.
        QVERIFY(!form.clipPreviews());
        QCOMPARE(form.N10->title(), u"プレビューイメージ=そのまま"_s);

        // The size commands change the window by one pixel each.
        form.WidthWidth11->trigger();
        form.WidthWidth11->trigger();
        form.WidthWidth12->trigger();
        form.HeightHeight12->trigger();
        // Width is 300 + 1 + 1 − 1 = 301 and height is 330 − 1 = 329.
        QCOMPARE(form.size(), QSize(301, 329));
        form.HeightHeight11->trigger();
        form.HeightHeight11->trigger();
        // Height is 329 + 1 + 1 = 331.
        QCOMPARE(form.size(), QSize(301, 331));

        close();
        const auto content = readTextFile(iniPath);
        QVERIFY(content.hasValue());
        const QStringList& lines = content->lines;
        // The keys keep their spelling and "CAD" and "Cad" are one section.
        QCOMPARE(lines.filter(QRegularExpression(u"^\\[cad\\]$"_s, QRegularExpression::CaseInsensitiveOption))
                     .size(),
            1);
        // New values are written under the keys' own spelling, so WIDTH stays upper case and
        // height lower case.
        QVERIFY(lines.contains(u"WIDTH=301"_s));
        QVERIFY(lines.contains(u"height=331"_s));
        // The prefixed hexadecimal form is replaced by the decimal value.
        QVERIFY(lines.contains(u"TOP=20"_s));
        // The empty funcname1 is written back as the default it was read as.
        QVERIFY(lines.contains(u"funcname1=pqa_dxfIn_exp"_s));
        QVERIFY(lines.contains(u"CUT=0"_s));
        // The value 5 read at start is written back as 1.
        QVERIFY(lines.contains(u"DispFlag=1"_s));
        QVERIFY(lines.contains(u"TopDir="_s + native(other)));
        QVERIFY(lines.contains(u"Target=ターゲット = IJCAD"_s));
        QVERIFY(lines.contains(u"clip=0"_s));
    }

    // The viewer opens where its own section of the settings file placed it, in front of the main
    // window, and the section is written back at the end; the main window's keys are untouched.
    void theViewerPlacementTravelsWithTheSettings()
    {
        // Besides the form's own keys, the file has a [Viewer] section that only the viewer reads
        // and writes.
        const QString iniPath = home() + u'/'
            + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u".ini"_s;
        writeLines(iniPath,
            {u"[form]"_s, u"WIDTH=300"_s, u"height=330"_s, u"left=10"_s, u"TOP=$14"_s, u"[Viewer]"_s,
                u"Left=40"_s, u"Top=50"_s, u"Width=420"_s, u"Height=260"_s, u"PanelWidth=120"_s});
        // The viewer outlives the form, because close() below destroys the form while this local
        // is still in scope.
        TMarimoZoomerForm viewer;
        TZelkovaMainForm& form = open();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The viewer is attached before it is shown. On showing it takes the main window as
        // transient parent and the placement from [Viewer].
        form.setZoomerForm(&viewer);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(viewer.windowHandle()->transientParent(), form.windowHandle());
        QCOMPARE(QRect(viewer.pos(), viewer.size()), QRect(40, 50, 420, 260));
        // The move makes the values written at exit differ from the ones read, so the write-back
        // is visible.
        viewer.move(44, 55);

        close();
        const auto content = readTextFile(iniPath);
        QVERIFY(content.hasValue());
        const QStringList& lines = content->lines;
        // The first five lines are the form's section as it was read, with only TOP rewritten in
        // decimal. The size commands were not used, so the size is unchanged.
        QCOMPARE(lines.mid(0, 5),
            (QStringList {u"[form]"_s, u"WIDTH=300"_s, u"height=330"_s, u"left=10"_s, u"TOP=20"_s}));
        // Left and Top carry the move, while Width, Height and PanelWidth are written back
        // unchanged.
        QCOMPARE(lines.mid(lines.indexOf(u"[Viewer]"_s), 6),
            (QStringList {u"[Viewer]"_s, u"Left=44"_s, u"Top=55"_s, u"Width=420"_s, u"Height=260"_s,
                u"PanelWidth=120"_s}));
    }

    void unreadableSettingsAndFolderListAreNotOverwritten()
    {
        // A folder in place of each file: it exists but cannot be read as a file.
        const QString iniPath = home() + u'/'
            + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u".ini"_s;
        // mkpath makes a folder with the settings file's name, so the path exists but cannot be
        // opened as a file.
        QVERIFY(QDir().mkpath(iniPath));
        QVERIFY(QDir().mkpath(home() + u"/ZelkovaTopDirs.txt"_s));
        TZelkovaMainForm& form = open();
        // An unreadable folder list leaves the program folder as the top folder, as on a first
        // start.
        QCOMPARE(form.ComboBox1->currentText(), native(home()));
        close();
        // Both paths are still folders after exit, so the window did not replace either of them
        // with a file.
        QVERIFY(QFileInfo(iniPath).isDir());
        QVERIFY(QFileInfo(home() + u"/ZelkovaTopDirs.txt"_s).isDir());
    }

    // Files edited by hand on Linux are UTF-8 without a mark: they must come through a start and
    // an exit as they were. A file with bytes that decode to nothing is never written back.
    void handEditedTextFilesKeepTheirBytes()
    {
        const QString iniPath = home() + u'/'
            + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u".ini"_s;
        const QString topDirsPath = home() + u"/ZelkovaTopDirs.txt"_s;
        // The non-ASCII folder name makes the folder list's encoding matter.
        const QString folder = library() + u"/lib_仕切弁"_s;
        QVERIFY(QDir().mkpath(folder));
        // encodeName gives the local 8-bit bytes of the file name, and the list ends with a bare
        // line feed.
        const QByteArray topDirs = QFile::encodeName(native(folder)) + "\n";
        // A QVERIFY or QCOMPARE that fails inside the lambda returns from the lambda only, not
        // from the test.
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        write(topDirsPath, topDirs);
        // The settings are written as UTF-8 without a mark, with bare line feeds.
        write(iniPath, "[Cad]\nfuncName1=ゲートバルブ\n");
        {
            RecordingMessageBoxes boxes;
            TZelkovaMainForm& form = open();
            QCOMPARE(form.ComboBox1->currentText(), native(folder));
            close();
            // No message box appears, so both files were read without loss.
            QCOMPARE(boxes.requests.size(), 0u);
        }
        const QByteArray folderList = test::readFileBytes(topDirsPath);
        // The folder list is rewritten with CRLF line ends, and the path's bytes are unchanged.
        QCOMPARE(folderList, QFile::encodeName(native(folder)) + "\r\n");
        const auto settings = readTextFile(iniPath);
        QVERIFY(settings.hasValue());
        // The settings file keeps UTF-8 without a mark through the rewrite.
        QCOMPARE(settings->format, (TextFileFormat {TextEncoding::Utf8, false}));
        QVERIFY(settings->lines.contains(u"funcName1=ゲートバルブ"_s));

        // A lone Shift-JIS lead byte: neither file is rewritten, and the user hears why.
        const QByteArray lossyList = QFile::encodeName(native(library())) + "\r\nD:\\\x82\r\n";
        const QByteArray lossyIni = "[Cad]\r\nfuncName1=\x82\r\n";
        write(topDirsPath, lossyList);
        write(iniPath, lossyIni);
        RecordingMessageBoxes boxes;
        open();
        close();
        // There is one box for each lossy file.
        QCOMPARE(boxes.requests.size(), 2u);
        QVERIFY(boxes.requests[0].text.contains(u"書き換えません"_s));
        // The bytes are identical to what was written, so neither file was touched at exit.
        QCOMPARE(test::readFileBytes(topDirsPath), lossyList);
        QCOMPARE(test::readFileBytes(iniPath), lossyIni);
    }

    void storedTopDirNotInListSelectsTheFirst()
    {
        const QString a = library() + u"/a"_s;
        const QString b = library() + u"/b"_s;
        QDir().mkpath(a);
        QDir().mkpath(b);
        // The stored topDir names a folder that is not in the list and does not exist.
        writeLines(
            home() + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u".ini"_s,
            {u"[DWG]"_s, u"topDir="_s + native(library() + u"/removed"_s)});
        TZelkovaMainForm& form = open({b, a});
        QCOMPARE(form.ComboBox1->count(), 2);
        QCOMPARE(form.ComboBox1->itemText(0), native(a)); // the list is sorted
        QCOMPARE(form.ComboBox1->currentText(), native(a));
    }

    void addAndRemoveTopFolders()
    {
        const QString a = library() + u"/a"_s;
        const QString b = library() + u"/b"_s;
        QDir().mkpath(a);
        QDir().mkpath(b);
        TZelkovaMainForm& form = open({a});
        // The folder dialog lambda captures these by reference: answer sets what the dialog
        // returns, and the others record each call.
        QString answer;
        int asked = 0;
        bool wasOnTop = true;
        QString askedCaption;
        RecordingFileDialogs dialogs;
        dialogs.folderAnswer = [&](const FolderRequest& request) {
            ++asked;
            // The stay-on-top state is recorded while the dialog is open, to check that it is
            // dropped for the dialog.
            wasOnTop = isStayOnTop(form);
            askedCaption = request.caption;
            return answer;
        };
        QPushButton* add = form.findChild<QPushButton*>(u"Button2"_s);
        QPushButton* remove = form.findChild<QPushButton*>(u"Button3"_s);
        QVERIFY(add != nullptr && remove != nullptr);
        QCOMPARE(add->text(), u"追加"_s);
        QCOMPARE(remove->text(), u"削除"_s);

        answer = QString(); // cancelled
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(askedCaption, u"フォルダの指定"_s);
        // Stay-on-top is off while the dialog is open and is restored afterwards, even when the
        // dialog is cancelled.
        QVERIFY(!wasOnTop);
        QVERIFY(isStayOnTop(form));
        QCOMPARE(form.ComboBox1->count(), 1);

        answer = b;
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(form.ComboBox1->count(), 2);
        // A newly added folder becomes the selection.
        QCOMPARE(form.ComboBox1->currentText(), native(b));

        // A folder already registered changes nothing, not even the selection.
        form.ComboBox1->setCurrentIndex(0);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(form.ComboBox1->count(), 2);
        QCOMPARE(form.ComboBox1->currentText(), native(a));

        RecordingMessageBoxes boxes;
        // Answers are used in order: No keeps a, the first Yes removes a, and the second Yes
        // removes b.
        boxes.answers = {MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::Yes};
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(form.ComboBox1->count(), 2);
        QCOMPARE(boxes.requests.size(), 1u);
        // The question names the selected folder, which is a because index 0 was chosen above.
        QCOMPARE(boxes.requests[0].text, native(a) + u" の登録を削除しますか？"_s);
        QVERIFY(boxes.requests[0].yesNo);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(form.ComboBox1->count(), 1);
        // After a removal the remaining folder is selected.
        QCOMPARE(form.ComboBox1->currentText(), native(b));
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(form.ComboBox1->count(), 0);
        QCOMPARE(form.ComboBox1->currentText(), QString());
        // With no top folder left, the subfolder list is emptied as well.
        QCOMPARE(form.ComboBox2->count(), 0);
        // Removal only unregisters a folder, and both folders remain on disk.
        QVERIFY(QDir(a).exists() && QDir(b).exists());

        close();
        const auto topDirs = readTextFile(home() + u"/ZelkovaTopDirs.txt"_s);
        QVERIFY(topDirs.hasValue());
        // The empty list is written as it is, not refilled with the program folder.
        QVERIFY(topDirs->lines.isEmpty());
    }

    void subFolderList()
    {
        REQUIRE_DRAWINGS();
        const QString top = library() + u"/top"_s;
        // The tree holds a drawing at the top, one two levels down, a branch with no drawing, and
        // an upper-case extension in a non-ASCII folder.
        copyDrawing(top + u"/a.dwg"_s);
        copyDrawing(top + u"/x/y/b.dwg"_s);
        QDir().mkpath(top + u"/empty/deeper"_s);
        copyDrawing(top + u"/部品/ボルト.DWG"_s);
#ifndef _WIN32
        // A drawing whose name is not valid UTF-8 (Shift-JIS bytes of "部品"). Windows keeps names
        // in UTF-16, where no such name exists.
        std::filesystem::copy_file(
            nativePathOf(readableDrawing()), nativePathOf(top + u"/部品"_s) / "\x95\x94\x95\x69.dwg");
        // This is the number of drawings that the 部品 folder must list on this platform.
        const int drawingsInParts = 2;
#else
        const int drawingsInParts = 1;
#endif
        const QString nested = library() + u"/nested"_s;
        copyDrawing(nested + u"/a/b/c.dwg"_s);
        const QString none = library() + u"/none"_s;
        QDir().mkpath(none + u"/sub"_s);

        TZelkovaMainForm& form = open({top});
        QStringList items;
        for (int i = 0; i < form.ComboBox2->count(); ++i) {
            items.append(form.ComboBox2->itemText(i));
        }
        // Only folders that hold drawings are listed. The top itself shows as ".", x/y is listed
        // but x alone is not, and empty and empty/deeper are absent. An upper-case .DWG extension
        // counts.
        QCOMPARE(items, (QStringList {u"."_s, native(u"x/y"_s), u"部品"_s}));
        QCOMPARE(form.ComboBox2->currentText(), u"."_s);
        QCOMPARE(form.ComboBox3->currentText(), u"a.dwg"_s);
        // The first drawing is selected in ComboBox3 and shown in cell 0.
        QCOMPARE(image(form, 0)->hint(), u"a.dwg"_s);
        QCOMPARE(form.windowTitle(), native(u"/"_s));

        form.ComboBox2->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
        emit form.ComboBox2->activated(2);
        QCOMPARE(form.ComboBox3->count(), drawingsInParts);
        QCOMPARE(form.ComboBox3->currentText(), u"ボルト.DWG"_s);
#ifndef _WIN32
        // The name Qt's own listing leaves out is listed and its preview is read.
        QCOMPARE(image(form, 1)->hint(), QString::fromUtf16(u"\xDC95\xDC94\xDC95i.dwg"));
        // Both cells come from the same source drawing, so their pictures must match.
        QCOMPARE(image(form, 1)->picture(), image(form, 0)->picture());
#endif
        QCOMPARE(form.windowTitle(), native(u"/部品/"_s));
        // The listed folder keeps its trailing separator.
        QCOMPARE(form.listedFolder(), native(top + u"/部品/"_s));
        QVERIFY(!isBlack(image(form, 0)->picture()));

        // A top folder whose drawings are all in a\b lists only that folder. The window processes
        // its events while it scans.
        RecordingFileDialogs dialogs;
        // The next folder added is the nested tree.
        dialogs.folderAnswer = [&](const FolderRequest&) {
            return nested;
        };
        bool answered = false;
        // A zero-delay single shot can run only if Button2Click processes events before it
        // returns. It records whether the subfolder list was already empty at that moment.
        QTimer::singleShot(0, &form, [&] { answered = form.ComboBox2->count() == 0; });
        form.Button2Click();
        QVERIFY(answered);
        QCOMPARE(form.ComboBox2->count(), 1);
        // The only folder with drawings is two levels down, so the list holds a/b alone and no
        // ".".
        QCOMPARE(form.ComboBox2->currentText(), native(u"a/b"_s));
        // The single drawing makes one page of one.
        QCOMPARE(form.Label1->text(), u"1 / 1"_s);

        // A tree without any drawing: both lists empty, the grid black, the caption the top itself.
        dialogs.folderAnswer = [&](const FolderRequest&) {
            return none;
        };
        // This tree contains only an empty sub folder.
        form.Button2Click();
        QCOMPARE(form.ComboBox2->count(), 0);
        QCOMPARE(form.ComboBox3->count(), 0);
        QCOMPARE(form.windowTitle(), native(u"/"_s));
        // After a scan that finds nothing, the status line keeps the search text.
        QCOMPARE(form.Edit1->text(), u"DWG ファイル検索中 ..."_s);
        for (int i = 0; i < CellsPerPage; ++i) {
            QVERIFY(image(form, i)->hint().isEmpty());
            QVERIFY(isBlack(image(form, i)->picture()));
        }
    }

    void missingTopFolderIsReported()
    {
        // The folder is registered but never created.
        const QString gone = library() + u"/gone"_s;
        RecordingMessageBoxes boxes;
        TZelkovaMainForm& form = open({gone});
        QCOMPARE(form.ComboBox1->currentText(), native(gone));
        QCOMPARE(form.ComboBox2->count(), 0);
        QCOMPARE(form.ComboBox3->count(), 0);
        QVERIFY(!boxes.requests.empty());
        QVERIFY(boxes.requests[0].text.startsWith(native(gone)));
        // The first box is a critical one that starts with the missing folder's path.
        QCOMPARE(boxes.requests[0].icon, MessageIcon::Critical);
    }

    void pagingWith30And31Files()
    {
        REQUIRE_DRAWINGS();
        const QString thirty = library() + u"/thirty"_s;
        const QString thirtyOne = library() + u"/thirtyone"_s;
        // 30 drawings fill exactly one page, and 31 need a second page holding one drawing.
        copyDrawings(thirty, 30);
        copyDrawings(thirtyOne, 31);
        TZelkovaMainForm& form = open({thirty, thirtyOne});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // "thirty" sorts before "thirtyone", so it is selected first.
        QCOMPARE(form.ComboBox1->currentText(), native(thirty));
        QCOMPARE(form.Label1->text(), u"1 / 1"_s);
        QVERIFY(form.noNextPage() && form.noPreviousPage());
        // Holding the button starts Timer1. QTRY keeps polling until the first tick finds no next
        // page and stops the timer.
        QTest::mousePress(form.SpeedButton4, Qt::LeftButton);
        QTRY_VERIFY(!form.Timer1->isActive()); // the first tick finds no next page and stops
        QTest::mouseRelease(form.SpeedButton4, Qt::LeftButton);
        QCOMPARE(form.Label1->text(), u"1 / 1"_s);
        QCOMPARE(form.pageTop(), 0);

        form.ComboBox1->setCurrentIndex(1);
        emit form.ComboBox1->activated(1);
        QCOMPARE(form.Label1->text(), u"1 / 2"_s);
        QVERIFY(!form.noNextPage());
        const QImage firstCell = image(form, 0)->picture();

        // A click shorter than the timer's interval turns no page.
        form.Edit1->setText(u"status"_s);
        QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(form.Edit1->text(), QString());
        QCOMPARE(form.Label1->text(), u"1 / 2"_s);

        // The button is held long enough for a tick, which turns to page 2, the last page, where
        // the timer stops.
        QTest::mousePress(form.SpeedButton4, Qt::LeftButton);
        QTRY_COMPARE(form.Label1->text(), u"2 / 2"_s);
        QTRY_VERIFY(!form.Timer1->isActive());
        QTest::mouseRelease(form.SpeedButton4, Qt::LeftButton);
        // Cell 0 of page 2 shows the 31st file, f030, which is index 30 in ComboBox3.
        QCOMPARE(image(form, 0)->hint(), u"f030.dwg"_s);
        QCOMPARE(form.ComboBox3->currentIndex(), 30);
        // Cells past the last drawing are left without a hint and drawn black.
        for (int i = 1; i < CellsPerPage; ++i) {
            QVERIFY(image(form, i)->hint().isEmpty());
            QVERIFY(isBlack(image(form, i)->picture()));
        }
        QVERIFY(form.noNextPage() && !form.noPreviousPage());

        QTest::mousePress(form.SpeedButton3, Qt::LeftButton);
        QTRY_COMPARE(form.Label1->text(), u"1 / 2"_s);
        QTest::mouseRelease(form.SpeedButton3, Qt::LeftButton);
        QCOMPARE(image(form, 0)->hint(), u"f000.dwg"_s);
        // Going back redraws page 1 with the same picture as before.
        QCOMPARE(image(form, 0)->picture(), firstCell);
    }

    void autoRepeatTurnsPagesWhileHeld()
    {
        REQUIRE_DRAWINGS();
        TZelkovaMainForm& form = openShownOnFourPages();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.Label1->text(), u"1 / 4"_s);
        QTest::mousePress(form.SpeedButton4, Qt::LeftButton);
        QVERIFY(form.Timer1->isActive());
        // Ticks every 100 ms turn the pages while the button is held, until the last page stops
        // the timer.
        QCOMPARE(form.Timer1->interval(), 100);
        QTRY_COMPARE(form.Label1->text(), u"4 / 4"_s);
        QTRY_VERIFY(!form.Timer1->isActive());
        QTest::mouseRelease(form.SpeedButton4, Qt::LeftButton);
        // Page 4 starts at 3 × 30 = 90. Cell 4 shows f094 = 90 + 4, and cell 5 is past the 95th
        // drawing.
        QCOMPARE(form.pageTop(), 90);
        QCOMPARE(image(form, 4)->hint(), u"f094.dwg"_s);
        QVERIFY(image(form, 5)->hint().isEmpty());

        QTest::mousePress(form.SpeedButton3, Qt::LeftButton);
        QTRY_COMPARE(form.Label1->text(), u"3 / 4"_s);
        QTest::mouseRelease(form.SpeedButton3, Qt::LeftButton);
        QVERIFY(!form.Timer1->isActive());
        // One page back from 90 is 60, and releasing the button stops the timer.
        QCOMPARE(form.pageTop(), 60);
    }

    void jumpFromComboBox3()
    {
        REQUIRE_DRAWINGS();
        TZelkovaMainForm& form = openShownOnFourPages();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The pointer is placed up and to the left of the list, off it, so choosing a drawing may
        // move the pointer.
        QCursor::setPos(form.ComboBox3->mapToGlobal(QPoint(-50, -50)));
        bool yellowWhileBusy = false;
        QTimer::singleShot(
            0, &form, [&] { yellowWhileBusy = form.Shape1->brushColor() == QColor(255, 255, 0); });
        form.ComboBox3->setCurrentIndex(45);
        emit form.ComboBox3->activated(45);
        QVERIFY(yellowWhileBusy);
        QCOMPARE(form.Shape1->brushColor(), QColor(0, 255, 255));
        // Index 45 lands on the page that starts at 45 − 45 mod 30 = 30, which is page 2 of 4, in
        // cell 45 − 30 = 15.
        QCOMPARE(form.pageTop(), 30);
        QCOMPARE(form.Label1->text(), u"2 / 4"_s);
        QCOMPARE(image(form, 15)->hint(), u"f045.dwg"_s);
        QCOMPARE(panel(form, 15)->frameShape(), QFrame::NoFrame);
        QCOMPARE(flatCells(form), 1);
        const QFrame* cell = panel(form, 15);
        // The pointer is moved to the centre of the chosen cell.
        QCOMPARE(QCursor::pos(), cell->mapToGlobal(QPoint(cell->width() / 2, cell->height() / 2)));
        // The pointer moved onto the cell shows what entering the cell shows: here the date.
        QVERIFY2(form.Edit1->text().endsWith(u"] f045.dwg"_s), qPrintable(form.Edit1->text()));

        // With the pointer over the list the pointer stays.
        const QPoint over = form.ComboBox3->mapToGlobal(QPoint(10, 5));
        QCursor::setPos(over);
        // Windows delivers the moves of setPos later, through the event queue: let the one onto
        // cell 15 arrive while that cell is still the chosen one.
        QTest::qWait(250);
        // Index 2 is on the first page, in cell 2.
        form.ComboBox3->setCurrentIndex(2);
        emit form.ComboBox3->activated(2);
        QCOMPARE(form.pageTop(), 0);
        QCOMPARE(panel(form, 2)->frameShape(), QFrame::NoFrame);
        QCOMPARE(QCursor::pos(), over);
        // The pointer did not reach a cell, so the status line stays empty.
        QVERIFY(form.Edit1->text().isEmpty());
    }

    void previewSizeCommands()
    {
        REQUIRE_DRAWINGS();
        const QString folder = library() + u"/one"_s;
        copyDrawing(folder + u"/a.dwg"_s);
        TZelkovaMainForm& form = open({folder});
        // The cell's own size is used so the expected pictures are drawn exactly as the grid draws
        // them.
        const QSize cellSize = image(form, 0)->size();
        const QString file = native(folder + u"/a.dwg"_s);
        // The default mode matches DrawDwgImage with the last argument true, and N12 switches to
        // false.
        QCOMPARE(image(form, 0)->picture(), DrawDwgImage(file, cellSize, 0, true));
        form.N12->trigger();
        QCOMPARE(form.N10->title(), u"プレビューイメージ=そのまま"_s);
        QVERIFY(!form.clipPreviews());
        QCOMPARE(image(form, 0)->picture(), DrawDwgImage(file, cellSize, 0, false));
        // The two modes give different pictures, so the comparisons above can tell them apart.
        QVERIFY(DrawDwgImage(file, cellSize, 0, false) != DrawDwgImage(file, cellSize, 0, true));
        form.N11->trigger();
        QCOMPARE(form.N10->title(), u"プレビューイメージ=拡大"_s);
        QCOMPARE(image(form, 0)->picture(), DrawDwgImage(file, cellSize, 0, true));
    }

    void highlightAndDescriptionOnMouseEntry()
    {
        REQUIRE_DRAWINGS();
        const QString folder = library() + u"/hints"_s;
        for (const QString& name : {u"VALVE-01.dwg"_s, u"my part.dwg"_s, u"plain.dwg"_s, u"pump.dwg"_s}) {
            copyDrawing(folder + u'/' + name);
        }
        // Keys match names without extension and regardless of case (valve-01 for VALVE-01.dwg). A
        // quoted key or description may hold a comma, and PUMP has a key but no description.
        writeLines(folder + u"/ZelkovaHint.txt"_s,
            {u"valve-01,Gate valve 50A"_s, u"\"MY PART\",\"Whole text, with comma\""_s, u"PUMP"_s});
        TZelkovaMainForm& form = open({folder});
        // Sorted: my part, plain, pump, VALVE-01.
        QCOMPARE(image(form, 3)->hint(), u"VALVE-01.dwg"_s);

        moveOnto(image(form, 3));
        // The unquoted description shows only up to its first space, while the quoted one shows
        // whole.
        QCOMPARE(form.Edit1->text(), u"Gate"_s);
        // Entering a cell selects its drawing in ComboBox3 and flattens that cell alone.
        QCOMPARE(form.ComboBox3->currentIndex(), 3);
        QCOMPARE(panel(form, 3)->frameShape(), QFrame::NoFrame);
        QCOMPARE(flatCells(form), 1);

        // Moving within the highlighted cell reads nothing again.
        form.Edit1->clear();
        moveOnto(image(form, 3));
        QCOMPARE(form.Edit1->text(), QString());

        moveOnto(image(form, 0));
        QCOMPARE(form.Edit1->text(), u"Whole text, with comma"_s);
        // The cell left behind gets its Panel frame back.
        QCOMPARE(panel(form, 3)->frameShape(), QFrame::Panel);

        // No line, and a line with the key alone: the date and the name.
        const QRegularExpression date(u"^\\[\\d{4}.\\d\\d.\\d\\d \\d\\d.\\d\\d.\\d\\d\\] "_s);
        moveOnto(image(form, 1));
        QVERIFY2(date.match(form.Edit1->text()).hasMatch(), qPrintable(form.Edit1->text()));
        QVERIFY(form.Edit1->text().endsWith(u"] plain.dwg"_s));
        moveOnto(image(form, 2));
        QVERIFY(form.Edit1->text().endsWith(u"] pump.dwg"_s));

        // An empty cell: every cell raised, no selection, the status line cleared.
        moveOnto(image(form, 10));
        QCOMPARE(flatCells(form), 0);
        QCOMPARE(form.ComboBox3->currentIndex(), -1);
        QCOMPARE(form.Edit1->text(), QString());
    }

    void descriptionFileCommand()
    {
        REQUIRE_DRAWINGS();
        const QString folder = library() + u"/hints"_s;
        for (const QString& name : {u"a.dwg"_s, u"my part.dwg"_s}) {
            copyDrawing(folder + u'/' + name);
        }
        const QString opened = home() + u"/opened.txt"_s;
#ifdef _WIN32
        // Windows runs a batch file given as a program; its echo ends the line.
        const QString editor = QDir::toNativeSeparators(home() + u"/editor.cmd"_s);
        // The script writes its argument to a temporary file and then renames it, so opened.txt
        // appears only with its whole content, which lets QTRY_VERIFY wait on its existence.
        const QByteArray editorScript = "@echo off\r\necho %~1> \"%~dp0opened.tmp\"\r\n"
                                        "move /y \"%~dp0opened.tmp\" \"%~dp0opened.txt\" > nul\r\n";
#else
        const QString editor = home() + u"/editor.sh"_s;
        const QByteArray editorScript
            = "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
              "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened.txt\"\n";
#endif
        {
            QFile script(editor);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(editorScript);
        }
        // The script needs owner execute permission to be run as a program.
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The window opens the description file with the program named by this variable.
        qputenv("ZELKOVA_EDITOR", QFile::encodeName(editor));
        TZelkovaMainForm& form = open({folder});
        const QString hintFile = folder + u"/ZelkovaHint.txt"_s;

        RecordingMessageBoxes boxes;
        boxes.answers = {MessageAnswer::No};
        form.N8->trigger();
        // With No as the answer, the question is asked and no file is made.
        QCOMPARE(boxes.requests.size(), 1u);
        QCOMPARE(boxes.requests[0].text, u"説明ファイル ZelkovaHint.txt のたたき台を作成しますか？"_s);
        QVERIFY(!QFile::exists(hintFile));

        form.N8->trigger();
        QCOMPARE(boxes.requests.size(), 2u);
        QVERIFY(QFile::exists(hintFile));
        QCOMPARE(QFile(hintFile).size(), qint64(16)); // "A,\r\n" and "\"MY PART\",\r\n", no mark
        auto content = readTextFile(hintFile);
        QVERIFY(content.hasValue());
        // There is one entry per drawing, upper case and without extension. A name with a space is
        // quoted, and each entry ends with an empty description.
        QCOMPARE(content->lines, (QStringList {u"A,"_s, u"\"MY PART\","_s}));
        QTRY_VERIFY(QFile::exists(opened));
        // The editor received the native path of the description file, and trimming drops the line
        // end that the Windows echo adds.
        QCOMPARE(test::readFileBytes(opened).trimmed(), QFile::encodeName(native(hintFile)));
        // The file is removed so the next wait sees a fresh call of the editor.
        QFile::remove(opened);

        // The skeleton entry belongs to its file: an empty description, not the date.
        moveOnto(image(form, 1));
        QCOMPARE(form.Edit1->text(), QString());

        // An existing file is brought up to date without a question, in its own encoding.
        writeLines(hintFile, {u"A,first"_s, u"GONE,vanished"_s, QString(), u"日本語,text"_s});
        form.N8->trigger();
        QCOMPARE(boxes.requests.size(), 2u);
        content = readTextFile(hintFile);
        QVERIFY(content.hasValue());
        QCOMPARE(content->format.encoding, TextEncoding::Utf8);
        // Without a question, A is kept, GONE and 日本語 are commented out because no drawing matches
        // them, the blank line stays, and the missing MY PART is appended.
        QCOMPARE(content->lines,
            (QStringList {
                u"A,first"_s, u"//GONE,vanished"_s, QString(), u"//日本語,text"_s, u"\"MY PART\","_s}));
        QTRY_VERIFY(QFile::exists(opened));
        form.N8->trigger();
        content = readTextFile(hintFile);
        // A second run changes nothing, so lines already commented out are not commented again.
        QCOMPARE(content->lines,
            (QStringList {
                u"A,first"_s, u"//GONE,vanished"_s, QString(), u"//日本語,text"_s, u"\"MY PART\","_s}));
    }

    // The conversions' own files go at exit (see the conversion command's test); a DXF file of the
    // user's in the program's folder stays.
    void exitLeavesTheUsersDxfFiles()
    {
        const QString own = home() + u"/own.dxf"_s;
        // The DXF file is written by the test, not by a conversion, so the form does not list it.
        test::writeFileBytes(own, "0\nEOF\n");
        TZelkovaMainForm& form = open();
        QVERIFY(form.convertedDxfFiles().isEmpty());
        close();
        QVERIFY(QFile::exists(own));
    }

    void versionBoxAndMenu()
    {
        TZelkovaMainForm& form = open();
        RecordingMessageBoxes boxes;
        form.N5->trigger();
        QCOMPARE(boxes.requests.size(), 1u);
        // The version box is plain information, with no Yes/No question.
        QCOMPARE(boxes.requests[0].text, u"Zelkova.exe 2023.05.07"_s);
        QVERIFY(!boxes.requests[0].yesNo);
        QStringList names;
        for (const QAction* action : form.PopupMenu1->actions()) {
            names.append(action->objectName());
        }
        // The popup menu's actions in order, identified by object name.
        QCOMPARE(names,
            (QStringList {u"N10"_s, u"N13"_s, u"ODAFileConverter1"_s, u"ODAFileConverter2"_s, u"N1"_s,
                u"CAD1"_s, u"N6"_s, u"N9"_s, u"N8"_s, u"N15"_s, u"LibrarySearch1"_s, u"N7"_s, u"LISP1"_s,
                u"N2"_s, u"DWGDXF1"_s, u"N3"_s, u"CAD2"_s, u"CAD3"_s, u"CAD4"_s, u"N4"_s, u"N14"_s,
                u"N5"_s}));
        QCOMPARE(form.CAD1->actions().size(), 3);
        QVERIFY(form.ODAFileConverter2->isCheckable());
    }

    void dropDownWidthFollowsItems()
    {
        QStringList folders;
        // Seventeen folders with long names make the widest item decide the drop-down width.
        for (int i = 0; i < 17; ++i) {
            const QString folder
                = library() + u"/folder_with_a_rather_long_name_number_"_s + QString::number(i);
            QDir().mkpath(folder);
            folders.append(folder);
        }
        TZelkovaMainForm& form = open(folders);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        int widest = 0;
        const QFontMetrics metrics(form.ComboBox1->font());
        for (int i = 0; i < form.ComboBox1->count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(form.ComboBox1->itemText(i)));
        }
        const int scrollBar
            = form.ComboBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form.ComboBox1);
        form.ComboBox1->showPopup();
        // Example: with a widest item of 400, a display scale of 100 (adding 10) and a 16-pixel
        // scroll bar, the expected width is 426.
        const int expected = widest + form.displayScale() * 10 / 100 + scrollBar;
        QCOMPARE(form.ComboBox1->dropDownWidth(), expected);
        // The popup window is at least as wide as the computed width.
        QVERIFY(form.ComboBox1->view()->window()->width() >= expected);
        form.ComboBox1->hidePopup();
    }

    // The boxes look as every other box of the program does, whatever style the platform would
    // pick by itself (on Windows its native one, whose light field the pale text cannot be read on).
    void dropDownBoxesDrawInTheProgramsStyle()
    {
        // The program's style name is saved so it can be restored afterwards.
        const QString programStyle = QApplication::style()->name();
        // Forcing one platform style on both boxes makes any drawing of its own by
        // DropDownComboBox show up as a difference.
        QApplication::setStyle(u"Windows"_s);
        QPalette palette;
        palette.setColor(QPalette::Button, QColor(60, 60, 64));
        palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        DropDownComboBox dropDown;
        QComboBox plain;
        for (QComboBox* box : {static_cast<QComboBox*>(&dropDown), &plain}) {
            box->setPalette(palette);
            box->addItem(u"部品 A"_s);
            box->resize(160, 24);
        }
        const QImage dropDownPicture = dropDown.grab().toImage();
        const QImage plainPicture = plain.grab().toImage();
        // The style is restored before the comparison, because a failing QCOMPARE returns at once
        // and would otherwise leave the application style changed for later tests.
        QApplication::setStyle(programStyle);
        QCOMPARE(dropDownPicture, plainPicture);
    }
};

} // namespace zelkova

// QTEST_MAIN builds the application and runs every private slot as a test between init and
// cleanup. The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(zelkova::MainFormTest)
#include "main_form_test.moc"
