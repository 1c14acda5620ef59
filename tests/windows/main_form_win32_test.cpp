// End to end on Windows (under Wine on a virtual X display, with Qt's windows platform): the real
// main window, on a temporary library folder with a Japanese name, inserts drawings into the
// fake CAD program (tests/stand_ins/fake_cad_win32) through the user32 back end, and converts a drawing
// with the stand-in converter (tests/stand_ins/fake_converter) into the viewer.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "browser/zelkova_main_form.h"
#include "cadlink/win32/win32_window_system.h"
#include "platform/text/text_file.h"
#include "tests/browser/main_form_cells.h"
#include "tests/cadlink/fake_cad_process.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/test_data.h"
#include "viewer/marimo_zoomer_form.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::doubleClick;

// The log line the fake CAD program writes for a WM_COPYDATA message: the text's UTF-16 bytes
// and the terminator.
std::string copyDataLine(const QString& text)
{
    std::string line
        = "copydata main dwData=1 cb=" + std::to_string((text.size() + 1) * 2) + " iconic=0 bytes=";
    char hex[8];
    for (const QChar unit : text) {
        std::snprintf(hex, sizeof hex, "%02x%02x", unit.unicode() & 0xFF, unit.unicode() >> 8);
        line += hex;
    }
    return line + "0000";
}

// What the fake received once count messages are there: its log lines without the ready line
// and without the CR that its text-mode log puts before each line feed.
std::vector<std::string> receivedMessages(const test::FakeCad& fake, std::size_t count)
{
    std::vector<std::string> lines;
    for (std::string line : fake.waitForReceived(count + 1)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.starts_with("ready ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

class MainFormWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid() && m_library.isValid());
        qputenv("ZELKOVA_HOME", QFile::encodeName(m_home.path()));
        m_folder = QDir::toNativeSeparators(m_library.filePath(u"部品 表"_s));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        // Real drawings where the shared ones are at hand; the grid lists files of any content.
        const QString shared = test::sharedTestDataDir();
        for (const QString& name : {u"block.dwg"_s, u"R14 図.dwg"_s}) {
            const QString target = m_folder + QDir::separator() + name;
            if (shared.isEmpty() || !QFile::copy(shared + u"dwg/R14.dwg"_s, target)) {
                test::writeFileBytes(target, "not a drawing");
            }
        }
        ASSERT_TRUE(writeTextFile(
            m_home.filePath(u"ZelkovaTopDirs.txt"_s), {m_folder}, TextFileFormat {TextEncoding::Utf8, true}));
    }

    QString drawing(const QString& name) const { return m_folder + QDir::separator() + name; }

    Win32WindowSystem m_windows;
    QTemporaryDir m_home;
    QTemporaryDir m_library;
    QString m_folder;
    RecordingMessageBoxes m_boxes;
};

TEST_F(MainFormWin32, DoubleClickSendsEscapeThenTheLispCallToBricsCad)
{
    test::FakeCad brics(QStringLiteral(FAKE_CAD_WIN32), m_windows, u"BricscadMainWindow"_s,
        u"BricsCAD V24 - [Drawing1.dwg]"_s);
    TZelkovaMainForm form;
    form.show();
    QApplication::processEvents();
    DwgCellImage* cell = test::image(form, 1);
    ASSERT_EQ(cell->hint(), u"R14 図.dwg"_s);
    doubleClick(cell);

    // A LISP string: every backslash of the Windows path doubled.
    QString path = drawing(u"R14 図.dwg"_s);
    path.replace(u"\\"_s, u"\\\\"_s);
    const std::vector<std::string> expected
        = {copyDataLine(u"\x1b"_s), copyDataLine(u"(pqa_dxfIn_cut \""_s + path + u"\" T T)\r"_s)};
    EXPECT_EQ(receivedMessages(brics, expected.size()), expected);
    EXPECT_TRUE(m_boxes.requests.empty());
}

TEST_F(MainFormWin32, InsertCommandIntoAutoCad)
{
    test::FakeCad acad(
        QStringLiteral(FAKE_CAD_WIN32), m_windows, u"AfxMDIFrame140u"_s, u"AutoCAD 2024 - [Drawing1.dwg]"_s);
    TZelkovaMainForm form;
    form.show();
    QApplication::processEvents();
    form.AntoCAD1->trigger();
    test::moveOnto(test::image(form, 0));
    form.CAD2->trigger();

    const std::vector<std::string> expected = {copyDataLine(u"\x03"_s),
        copyDataLine(u"ATTREQ 0\r-INSERT\r\""_s + drawing(u"block.dwg"_s) + u"\"\rS 1 R 0\r"_s)};
    EXPECT_EQ(receivedMessages(acad, expected.size()), expected);
}

TEST_F(MainFormWin32, ConversionRunsTheConverterHiddenUnlessShown)
{
    const QString windowLog = m_home.filePath(u"converter-window.log"_s);
    qputenv("ZELKOVA_FAKE_CONVERTER_WINDOW_LOG", QFile::encodeName(windowLog));
    const QString line = m_library.filePath(u"line.dxf"_s);
    test::writeFileBytes(line,
        "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n"
        "11\r\n200\r\n21\r\n100\r\n31\r\n0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    qputenv("ZELKOVA_FAKE_CONVERTER_DXF", QFile::encodeName(line));

    TMarimoZoomerForm viewer;
    TZelkovaMainForm form;
    form.setZoomerForm(&viewer);
    form.setConverterPath(QDir::toNativeSeparators(QStringLiteral(FAKE_CONVERTER)));
    form.show();
    QApplication::processEvents();
    test::moveOnto(test::image(form, 1));
    form.DWGDXF1->trigger();
    ASSERT_TRUE(test::waitUntil([&] {
        QApplication::processEvents();
        return viewer.windowTitle() == u"R14 図.dxf ( 200 x 100 )"_s;
    })) << viewer.windowTitle().toStdString();
    EXPECT_TRUE(viewer.isVisible());

    form.ODAFileConverter2->trigger(); // "show converter"
    ASSERT_TRUE(form.ODAFileConverter2->isChecked());
    test::moveOnto(test::image(form, 0));
    form.DWGDXF1->trigger();
    ASSERT_TRUE(test::waitUntil([&] {
        QApplication::processEvents();
        return viewer.windowTitle() == u"block.dxf ( 200 x 100 )"_s;
    })) << viewer.windowTitle().toStdString();

    QFile log(windowLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("hidden\nshown\n"));
    qunsetenv("ZELKOVA_FAKE_CONVERTER_WINDOW_LOG");
    qunsetenv("ZELKOVA_FAKE_CONVERTER_DXF");
}

} // namespace
} // namespace zelkova

int main(int argc, char** argv)
{
    // The real Windows platform, whatever the other tests run on.
    qputenv("QT_QPA_PLATFORM", "windows");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
