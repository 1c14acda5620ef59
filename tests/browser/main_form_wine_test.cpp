// End to end on an X display of its own (with_xvfb.sh with a window manager, with_wine.sh): the
// Windows fake CAD program (tests/stand_ins/fake_cad_win32), copied as acad.exe and bricscad.exe, runs under
// Wine, whose X11 windows are classed by the executable's name; the real main window inserts a
// drawing into it through the X11 back end by a double-click on a cell, and the fake records the
// characters it receives as window messages.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "browser/zelkova_main_form.h"
#include "cadlink/x11/x11_window_system.h"
#include "platform/text/text_file.h"
#include "tests/browser/main_form_cells.h"
#include "tests/cadlink/fake_cad_process.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_message_boxes.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The text the Windows fake received: one WM_CHAR line per UTF-16 unit, sent to its main window
// while that was not minimised. Any other line is kept in angle brackets, to show in a mismatch.
QString receivedText(const std::vector<std::string>& lines)
{
    static const QRegularExpression charLine(u"^char main (\\d+) iconic=0$"_s);
    QString text;
    for (const std::string& line : lines) {
        const QRegularExpressionMatch match = charLine.match(QString::fromStdString(line));
        text += match.hasMatch() ? QString(QChar(match.captured(1).toUShort()))
                                 : u"<"_s + QString::fromStdString(line) + u">"_s;
    }
    return text;
}

class MainFormWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never on the user's own desktop: the test types into the windows it finds.
        if (qEnvironmentVariableIsEmpty("ZELKOVA_PRIVATE_DISPLAY")
            || qEnvironmentVariableIsEmpty("WINEPREFIX") || !m_windows.isConnected()) {
            GTEST_SKIP() << "NOTICE: no private X display with Wine; run this test through with_xvfb.sh "
                            "and with_wine.sh";
        }
        ASSERT_TRUE(m_home.isValid() && m_library.isValid() && m_programs.isValid());
        qputenv("ZELKOVA_HOME", QFile::encodeName(m_home.path()));
        m_folder = QDir::toNativeSeparators(m_library.filePath(qEnvironmentVariable("XFOLDER", u"部品 A"_s)));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        for (const QString& name : {u"block.dwg"_s, u"R14.dwg"_s}) {
            QFile drawing(m_folder + QDir::separator() + name);
            ASSERT_TRUE(drawing.open(QIODevice::WriteOnly) && drawing.write("not a drawing") > 0);
        }
        ASSERT_TRUE(writeTextFile(
            m_home.filePath(u"ZelkovaTopDirs.txt"_s), {m_folder}, TextFileFormat {TextEncoding::Utf8, true}));
    }

    // The Windows fake copied under the executable name of a CAD program, started under Wine.
    test::FakeCadLauncher wineProgram(const QString& executable)
    {
        const QString copy = m_programs.filePath(executable);
        EXPECT_TRUE(QFile::copy(QStringLiteral(FAKE_CAD_WIN32), copy));
        // Wine's first start of a program in a fresh prefix can take many seconds on a busy machine.
        return {QStringLiteral(WINE_PROGRAM), {copy}, true, 120s};
    }

    QString drawing(const QString& name) const { return m_folder + QDir::separator() + name; }

    // A program that has just started under Wine may drop the first keys typed into it, while
    // Wine sets up its keyboard input; the CAD programs that users insert into have long been
    // running. A character that needs a borrowed key code is typed until it arrives; returns the
    // number of lines the fake wrote by then, to be left out of what the test compares.
    std::size_t warmUp(const test::FakeCad& fake)
    {
        const std::u16string probe = u"部\r";
        for (int attempt = 0; attempt < 20 && fake.received().empty(); ++attempt) {
            m_windows.sendCopyData(fake.window(), 1, std::u16string(probe + u'\0'));
            test::waitUntil([&] { return !fake.received().empty(); }, 1s);
        }
        EXPECT_FALSE(fake.received().empty()) << "the fake under Wine never took a key";
        // The lines of the attempt that arrived, maybe still coming in.
        test::waitUntil([&] { return fake.received().size() >= probe.size(); }, 2s);
        return fake.received().size();
    }

    // What the fake received after the warm-up, as text.
    static QString receivedAfter(const test::FakeCad& fake, std::size_t skipped, std::size_t count)
    {
        const std::vector<std::string> lines = fake.waitForReceived(skipped + count);
        return receivedText({lines.begin() + std::ptrdiff_t(std::min(skipped, lines.size())), lines.end()});
    }

    X11WindowSystem m_windows;
    QTemporaryDir m_home;
    QTemporaryDir m_library;
    QTemporaryDir m_programs;
    QString m_folder;
    RecordingMessageBoxes m_boxes;
};

// Points at a cell and double-clicks it, as the user does.
void doubleClick(DwgCellImage* target)
{
    test::moveOnto(target);
    QTest::mouseDClick(target, Qt::LeftButton, {}, target->rect().center());
}

TEST_F(MainFormWine, DoubleClickTypesIntoAcadExe)
{
    // The Windows class would be found by the Windows rules; under Wine the X11 class is the
    // executable's name.
    test::FakeCad acad(wineProgram(u"acad.exe"_s), m_windows, u"AfxMDIFrame140u"_s,
        u"Autodesk AutoCAD 2024 - [Drawing1.dwg]"_s);
    const std::size_t skipped = warmUp(acad);
    TZelkovaMainForm form;
    form.show();
    // Active before the click, as the window manager makes a window that the user clicks:
    // otherwise Qt would ask for its activation on the press, and the window manager could give
    // it the focus back while the text is being typed into the CAD program.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.AntoCAD1->trigger();
    DwgCellImage* cell = test::image(form, 1);
    ASSERT_EQ(cell->hint().toStdString(), "R14.dwg");
    doubleClick(cell);
    // And the insert command from the menu, on the same drawing.
    form.CAD2->trigger();

    const QString call = u"(pqa_dxfIn_cut \""_s + drawing(u"R14.dwg"_s) + u"\" T T)\r"_s;
    const QString command = u"ATTREQ 0\r-INSERT\r\""_s + drawing(u"R14.dwg"_s) + u"\"\rS 1 R 0\r"_s;
    const QString expected = u"\x03"_s + call + u"\x03"_s + command;
    EXPECT_EQ(receivedAfter(acad, skipped, expected.size()), expected);
    EXPECT_TRUE(m_boxes.requests.empty()) << m_boxes.requests.front().text.toStdString();
}

TEST_F(MainFormWine, DoubleClickTypesIntoBricscadExe)
{
    test::FakeCad brics(wineProgram(u"bricscad.exe"_s), m_windows, u"BricscadMainWindow"_s,
        u"BricsCAD V24 - [Drawing1.dwg]"_s);
    const std::size_t skipped = warmUp(brics);
    TZelkovaMainForm form;
    form.show();
    // Active before the click, as the window manager makes a window that the user clicks:
    // otherwise Qt would ask for its activation on the press, and the window manager could give
    // it the focus back while the text is being typed into the CAD program.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    DwgCellImage* cell = test::image(form, 0);
    ASSERT_EQ(cell->hint().toStdString(), "block.dwg");
    doubleClick(cell);

    const QString call = u"(pqa_dxfIn_cut \""_s + drawing(u"block.dwg"_s) + u"\" T T)\r"_s;
    const QString expected = u"\x1b"_s + call;
    EXPECT_EQ(receivedAfter(brics, skipped, expected.size()), expected);
    EXPECT_TRUE(m_boxes.requests.empty()) << m_boxes.requests.front().text.toStdString();
}

} // namespace
} // namespace zelkova

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
