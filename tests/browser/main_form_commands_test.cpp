// The main window's insertion and conversion commands through its real cells and menu actions:
// made-up CAD windows (FakeWindowSystem) take the texts, the stand-in converter
// (tests/stand_ins/fake_converter) converts.
#include <filesystem>
#include <fstream>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "browser/marimo_setting_form.h"
#include "browser/zelkova_main_form.h"
#include "library/cad_inserter.h"
#include "library/dwg_conversion.h"
#include "library/folder_scan.h"
#include "platform/text/text_file.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/stay_on_top.h"
#include "tests/browser/main_form_cells.h"
#include "tests/cadlink/delivered_texts.h"
#include "tests/cadlink/fake_window_system.h"
#include "tests/dxf/dxf_fixture.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/recording_file_dialogs.h"
#include "tests/support/recording_message_boxes.h"
#include "viewer/marimo_zoomer_form.h"

using namespace Qt::Literals::StringLiterals;

namespace zelkova {

namespace {

// Read once from the build-defined FAKE_CONVERTER macro; the conversion tests register this
// program as the converter, either through the recorded file dialog or directly with
// setConverterPath.
const QString FakeConverter = QStringLiteral(FAKE_CONVERTER);

// A path inside a LISP string: its backslashes (Windows' separators) doubled.
QString lispString(QString path)
{
    // Works on the by-value copy: each backslash becomes two, so C:\a\b.dwg becomes C:\\a\\b.dwg.
    // POSIX paths, which have no backslashes, come back unchanged.
    return path.replace(u"\\"_s, u"\\\\"_s);
}

QString native(const QString& path)
{
    // The form reports drawing paths with native separators, so the expected texts are built in
    // the same form.
    return QDir::toNativeSeparators(path);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, because QFile does not create them. A failing QVERIFY or
    // QCOMPARE here only leaves this helper; the test is still marked failed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing the written count with the size catches a short write that open alone would not
    // show.
    QCOMPARE(file.write(bytes), bytes.size());
}

using test::deliveredTexts;
using test::image;
using test::moveOnto;
using test::whenModal;

// Points at a cell and double-clicks it, as the user does.
void doubleClick(DwgCellImage* target)
{
    // Pointing comes first because moving onto a cell is what makes its file the current one.
    // QTest then delivers the double-click in its own event sequence.
    moveOnto(target);
    QTest::mouseDClick(target, Qt::LeftButton, {}, target->rect().center());
}

} // namespace

// Each test slot gets fresh temporary home and library folders and a fresh recorder and window
// system from init. The form is built only when a test calls open.
class MainFormCommandsTest final : public QObject {
    Q_OBJECT

private:
    // Its path is exported as ZELKOVA_HOME in init, where the form looks for its list of top
    // folders and its LISP file.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_library;
    // Records every message box that is asked for while it exists, in order, instead of showing
    // it.
    std::unique_ptr<RecordingMessageBoxes> m_boxes;
    // The fake window system that the inserter types into; tests add top-level windows and read
    // back what was delivered.
    std::unique_ptr<test::FakeWindowSystem> m_windows;
    std::unique_ptr<TMarimoZoomerForm> m_viewer;
    std::unique_ptr<TMarimoSettingForm> m_settingForm;
    std::unique_ptr<TZelkovaMainForm> m_form;
    // Counts the pauses the inserter asks for; the lambda in open only counts them and never
    // sleeps.
    int m_pauses = 0;

    QString home() const { return m_home->path(); }
    // The folder name is not ASCII, so every path the form sends or shows passes through encoding.
    QString folder() const { return native(m_library->path() + u"/部品"_s); }
    QString drawing(const QString& name) const { return folder() + QDir::separator() + name; }

    // The main window on a folder of two drawings, typing into the made-up desktop.
    TZelkovaMainForm& open()
    {
        // The drawings and the folder list are written before the form is constructed, so its
        // first scan finds a.dwg and b.dwg in cells 0 and 1.
        writeFile(drawing(u"a.dwg"_s), "drawing a");
        writeFile(drawing(u"b.dwg"_s), "drawing b");
        writeTextFile(
            home() + u"/ZelkovaTopDirs.txt"_s, {folder()}, TextFileFormat {TextEncoding::Utf8, true});
        m_form = std::make_unique<TZelkovaMainForm>();
        m_form->setCadInserter(
            std::make_unique<CadInserter>(*m_windows, [this](std::chrono::milliseconds) { ++m_pauses; }));
        m_viewer = std::make_unique<TMarimoZoomerForm>();
        m_settingForm = std::make_unique<TMarimoSettingForm>();
        // The viewer and setting form stay owned by the test and are handed over as raw pointers,
        // which is why cleanup destroys the form before them.
        m_form->setZoomerForm(m_viewer.get());
        m_form->setSettingForm(m_settingForm.get());
        m_form->show();
        return *m_form;
    }

    QStringList messages() const
    {
        QStringList texts;
        // Texts are kept in the order the boxes were asked for, so tests can compare whole
        // sequences.
        for (const MessageRequest& request : m_boxes->requests) {
            texts.append(request.text);
        }
        return texts;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_library = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid() && m_library->isValid());
        // Set before any form exists, so the form built in open reads this home.
        qputenv("ZELKOVA_HOME", QFile::encodeName(home()));
        // Converter variables are cleared so that a mode or output file set by one test does not
        // leak into the next.
        qunsetenv("ZELKOVA_FAKE_CONVERTER_MODE");
        qunsetenv("ZELKOVA_FAKE_CONVERTER_LOG");
        qunsetenv("ZELKOVA_FAKE_CONVERTER_DXF");
        m_boxes = std::make_unique<RecordingMessageBoxes>();
        m_windows = std::make_unique<test::FakeWindowSystem>();
        m_pauses = 0;
    }

    void cleanup()
    {
        // The form goes first: it holds pointers to the setting form and viewer, and its inserter
        // refers to m_windows. The temporary folders go last, taking the test files with them.
        m_form.reset();
        m_settingForm.reset();
        m_viewer.reset();
        m_windows.reset();
        m_boxes.reset();
        m_library.reset();
        m_home.reset();
    }

    void doubleClickOnFilledAndEmptyCell()
    {
        // A window with this title and class lets the default target be found.
        m_windows->addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
        TZelkovaMainForm& form = open();
        QCOMPARE(image(form, 1)->hint(), u"b.dwg"_s);
        // Cell 1 is the widget Image2, holding the second file in name order.
        doubleClick(image(form, 1));
        // The defaults: Escape, then the call of function 2 with T and T.
        QCOMPARE(deliveredTexts(*m_windows),
            (QStringList {
                u"\x1B"_s, u"(pqa_dxfIn_cut \""_s + lispString(drawing(u"b.dwg"_s)) + u"\" T T)\r"_s}));
        // One insertion asks for exactly one pause.
        QCOMPARE(m_pauses, 1);

        // An empty cell: the pointing cleared the file, nothing is sent or shown.
        QVERIFY(image(form, 29)->hint().isEmpty());
        // Cell 29 is Image30, far past the two listed files.
        doubleClick(image(form, 29));
        QCOMPARE(form.ComboBox3->currentText(), QString());
        // Still only the two texts from the first insertion, so the empty cell added nothing.
        QCOMPARE(deliveredTexts(*m_windows).size(), 2);
        QVERIFY(m_boxes->requests.empty());
    }

    // Without the CAD link, or without a display to type into, an insertion says so rather than
    // naming the target as not running; nothing is typed, not even the cancel character.
    void unreachableDesktopSaysWhy()
    {
        m_windows->addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
        TZelkovaMainForm& form = open();
        const std::pair<DesktopReach, QString> cases[] = {
            {DesktopReach::NotBuilt,
                u"この Zelkova は CAD 連携なしでビルドされているため、CAD へ挿入できません．"_s},
            {DesktopReach::NoDisplay,
                u"X ディスプレイ（XTest 拡張付き）に接続できないため、CAD へ挿入できません．"_s},
        };
        for (const auto& [reach, message] : cases) {
            m_windows->setReach(reach);
            m_boxes->requests.clear();
            doubleClick(image(form, 0));
            // Both the double-click and the menu command report, so each case expects the message
            // twice.
            form.CAD2->trigger();
            QCOMPARE(messages(), (QStringList {message, message}));
        }
        // Checked after both cases: no text at all reached the window system, Escape included.
        QVERIFY(m_windows->events().empty());
        QCOMPARE(m_pauses, 0);
    }

    void nameThatIsNotTextIsNotSentAndSaysWhy()
    {
#ifdef _WIN32
        QSKIP("Windows file names are UTF-16: none holds bytes that are not characters");
#else
        m_windows->addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
        // A name from a Windows archive unpacked here: the Shift-JIS bytes are no UTF-8.
        QDir().mkpath(folder());
        // The name is built from raw bytes through std::filesystem, because QString cannot carry
        // bytes that are not UTF-8.
        const std::filesystem::path file = nativePathOf(folder()) / "c\x95\x94.dwg";
        std::ofstream(file) << "drawing c";
        TZelkovaMainForm& form = open();
        // The undecodable file is still listed as the third entry; only sending it is refused.
        QCOMPARE(form.ComboBox3->count(), 3);
        doubleClick(image(form, 2));
        QCOMPARE(deliveredTexts(*m_windows), QStringList());
        // The check looks only at the end of the text, because the start of the message is not
        // fixed here.
        QCOMPARE(m_boxes->requests.size(), 1u);
        QVERIFY2(m_boxes->requests[0].text.endsWith(
                     u"\nファイル名に文字として読めないバイトが含まれているため、CAD へは送れません．"_s),
            qPrintable(m_boxes->requests[0].text));
        std::filesystem::remove(file);
#endif
    }

    void insertionMenuCommands()
    {
        m_windows->addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
        TZelkovaMainForm& form = open();
        doubleClick(image(form, 0));
        // Drops the texts from the double-click, so only the menu commands below are compared.
        m_windows->clearEvents();
        const QString a = drawing(u"a.dwg"_s);
        form.CAD2->trigger();
        form.CAD3->trigger();
        form.CAD4->trigger();
        // Each command is preceded by Escape. CAD2 types an -INSERT command with the path as is,
        // while CAD3 and CAD4 call LISP functions with the backslash-doubled path.
        QCOMPARE(deliveredTexts(*m_windows),
            (QStringList {u"\x1B"_s, u"ATTREQ 0\r-INSERT\r\""_s + a + u"\"\rS 1 R 0\r"_s, u"\x1B"_s,
                u"(pqa_dxfIn_exp \""_s + lispString(a) + u"\" T T)\r"_s, u"\x1B"_s,
                u"(pqa_dxfIn_cut \""_s + lispString(a) + u"\" T T)\r"_s}));
        QVERIFY(m_boxes->requests.empty());
    }

    void targetSubmenu()
    {
        m_windows->addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
        TZelkovaMainForm& form = open();
        // The target action is used under its name as it stands; the title of the CAD1 submenu
        // shows the chosen target.
        form.AntoCAD1->trigger();
        QCOMPARE(form.CAD1->title(), u"ターゲット = AutoCAD"_s);
        doubleClick(image(form, 0));
        // With no window matching the new target, a message is shown and nothing is typed.
        QCOMPARE(messages(), QStringList {u"有効な AutoCAD が見つかりません．"_s});
        QVERIFY(deliveredTexts(*m_windows).isEmpty());

        m_windows->addTopLevel(u"AutoCAD 2024 - [a.dwg]", u"AfxMDIFrame140u");
        form.CAD2->trigger();
        // Once a matching window exists, the first text delivered for this target is \x03, not the
        // Escape sent to BricsCAD.
        QCOMPARE(deliveredTexts(*m_windows).value(0), u"\x03"_s);
        form.IJCAD1->trigger();
        QCOMPARE(form.CAD1->title(), u"ターゲット = IJCAD"_s);
        form.BricsCAD1->trigger();
        QCOMPARE(form.CAD1->title(), u"ターゲット = BricsCAD"_s);
    }

    void loadCommandWithPresentAndMissingLispFile()
    {
        m_windows->addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
        TZelkovaMainForm& form = open();
        // The LISP file is looked for in the home folder; its path is compared in native form.
        const QString lisp = native(home()) + QDir::separator() + u"PRUNEZQ508.lsp"_s;
        form.LISP1->trigger();
        QCOMPARE(messages(), QStringList {lisp + u" が見つかりません．"_s});
        QVERIFY(deliveredTexts(*m_windows).isEmpty());

        writeFile(lisp, "(princ)");
        form.LISP1->trigger();
        // The same doubling that lispString does, written out here.
        QString doubled = lisp;
        doubled.replace(u"\\"_s, u"\\\\"_s);
        QCOMPARE(deliveredTexts(*m_windows), (QStringList {u"\x1B"_s, u"(load \""_s + doubled + u"\")\r"_s}));
    }

    void settingsDialogChangesTheInsertion()
    {
        m_windows->addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
        TZelkovaMainForm& form = open();
        // The first round cancels with Button2 and the second confirms with Button1, so the
        // CheckBox1 click only takes effect in the second round.
        for (const bool confirm : {false, true}) {
            bool mainWindowLifted = false;
            // The lambda runs once the setting form is modal. It records whether the main window
            // gave up stay-on-top while the dialog holds it.
            whenModal(*m_settingForm, [&] {
                mainWindowLifted = !isStayOnTop(form) && isStayOnTop(*m_settingForm);
                auto* command = m_settingForm->findChild<QCheckBox*>(u"CheckBox1"_s);
                QTest::mouseClick(command, Qt::LeftButton, {}, command->rect().center());
                auto* lisp = m_settingForm->findChild<QLineEdit*>(u"Edit3"_s);
                lisp->setText(u"/lisp/my.lsp"_s);
                QTest::mouseClick(
                    m_settingForm->findChild<QPushButton*>(confirm ? u"Button1"_s : u"Button2"_s),
                    Qt::LeftButton);
            });
            form.N6->trigger();
            QVERIFY(mainWindowLifted);
            // After the dialog closes, the main window is on top again.
            QVERIFY(isStayOnTop(form));
            // Cancel leaves useLspFlag true; confirming the toggled box makes it false, and the
            // LISP menu text changes to name the new file.
            QCOMPARE(form.insertionSettings().useLspFlag, !confirm);
            QCOMPARE(form.LISP1->text(), confirm ? u"ロード /lisp/my.lsp"_s : u"■ロード PRUNEZQ508.lsp"_s);
        }
        // Insertion by the command now.
        doubleClick(image(form, 0));
        // Index 1, because index 0 is the Escape sent first.
        QCOMPARE(deliveredTexts(*m_windows).value(1),
            u"ATTREQ 0\r-INSERT\r\""_s + drawing(u"a.dwg"_s) + u"\"\rS 1 R 0\r"_s);
    }

    void conversionCommands()
    {
        // No CAD window is added, because conversion does not type into any window.
        TZelkovaMainForm& form = open();
        // A DXF file in home that this run did not make; it must survive the end of the run.
        writeFile(home() + u"/others.dxf"_s, "someone else's");
        moveOnto(image(form, 0));
        // Nothing registered yet.
        form.DWGDXF1->trigger();
        // With no converter registered, the command only reports this and never opens the viewer.
        QCOMPARE(messages(), QStringList {u"ODAFileConverter.exe が見つかりません．"_s});
        QVERIFY(!m_viewer->isVisible());

        // The recording dialogs answer the converter file dialog with FakeConverter and count how
        // often it is asked.
        RecordingFileDialogs dialogs;
        dialogs.answer = FakeConverter;
        form.ODAFileConverter1->trigger();
        QCOMPARE(dialogs.requests.size(), 1U);
        QCOMPARE(form.converterPath(), native(FakeConverter));
        QVERIFY(!form.ODAFileConverter2->isChecked());
        form.ODAFileConverter2->trigger();
        QVERIFY(form.ODAFileConverter2->isChecked());

        // The stand-in writes a drawing of one 200 x 100 line.
        const QString line = m_library->filePath(u"line.dxf"_s);
        // DXF group codes 10, 20 and 30 give the start point (0, 0, 0), and 11, 21 and 31 give the
        // end point (200, 100, 0), hence the 200 x 100 in the viewer title.
        writeFile(line,
            test::entitiesSection(test::dxfLines({"0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0",
                "11", "200", "21", "100", "31", "0"})));
        // Tells the converter program which DXF file to hand back as its output.
        qputenv("ZELKOVA_FAKE_CONVERTER_DXF", QFile::encodeName(line));
        // Set to 1 so that the reset to 0 by loading a conversion can be seen.
        m_viewer->setColourMode(1);
        form.DWGDXF1->trigger();
        // Still the single box from the failed first try, so a successful conversion asks for
        // none.
        QCOMPARE(m_boxes->requests.size(), 1U);
        QVERIFY(m_viewer->isVisible());
        QCOMPARE(m_viewer->colourMode(), 0);
        const QString dxf = m_viewer->dxfFileName();
        // The converted file sits one folder below home, in a work folder of its own.
        QCOMPARE(
            QFileInfo(QFileInfo(dxf).absolutePath()).absolutePath(), QFileInfo(home()).absoluteFilePath());
        // The title only changes once the viewer has loaded the file, so the comparison is retried
        // while events run.
        QTRY_COMPARE(m_viewer->windowTitle(), u"a.dxf ( 200 x 100 )"_s);
        QCOMPARE(form.convertedDxfFiles(), QStringList {dxf});
        QCOMPARE(form.Edit1->text(), QString());

        // Another drawing while the viewer is open: it loads the new one, in colour mode again.
        m_viewer->setColourMode(1);
        moveOnto(image(form, 1));
        form.DWGDXF1->trigger();
        const QString second = m_viewer->dxfFileName();
        QVERIFY(second != dxf);
        QCOMPARE(m_viewer->colourMode(), 0);
        QTRY_COMPARE(m_viewer->windowTitle(), u"b.dxf ( 200 x 100 )"_s);
        QCOMPARE(form.convertedDxfFiles().size(), 2);
        QCOMPARE(m_boxes->requests.size(), 1U);

        // At the end only this run's files go.
        const QStringList converted = form.convertedDxfFiles();
        // Destroying the form deletes the files this run converted, together with their work
        // folders.
        m_form.reset();
        for (const QString& file : converted) {
            QVERIFY(!QFile::exists(file));
            QVERIFY(!QFileInfo::exists(QFileInfo(file).absolutePath()));
        }
        QVERIFY(QFile::exists(home() + u"/others.dxf"_s));
    }

    void closingDuringTheConversion()
    {
        // In this mode the converter keeps running, so the conversion is still going when the
        // timer fires.
        qputenv("ZELKOVA_FAKE_CONVERTER_MODE", "hang");
        TZelkovaMainForm& form = open();
        form.setConverterPath(FakeConverter);
        moveOnto(image(form, 0));
        QTimer closer;
        closer.setInterval(20);
        // Fires every 20 ms while the conversion runs inside trigger, and closes the form
        // mid-conversion.
        connect(&closer, &QTimer::timeout, &form, [&] {
            if (form.dwgConversion().isConverting()) {
                form.close();
            }
        });
        closer.start();
        form.DWGDXF1->trigger();
        closer.stop();
        // Closing ends the conversion with no message, no viewer and no converted file left to
        // track.
        QVERIFY(!form.isVisible());
        QVERIFY(!form.dwgConversion().isConverting());
        QVERIFY(m_boxes->requests.empty());
        QVERIFY(!m_viewer->isVisible());
        QVERIFY(form.convertedDxfFiles().isEmpty());
    }
};

} // namespace zelkova

QTEST_MAIN(zelkova::MainFormCommandsTest)
#include "main_form_commands_test.moc"
