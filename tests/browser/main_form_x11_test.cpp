// End to end on an X display of its own (with_xvfb.sh, with a window manager): the real main
// window, on a temporary folder of DWG drawings, inserts a drawing into a fake CAD program
// (tests/stand_ins/fake_cad_x11) through the X11 back end, and the fake records what was typed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "browser/zelkova_main_form.h"
#include "cadlink/x11/x11_window_system.h"
#include "platform/text/text_file.h"
#include "tests/browser/main_form_cells.h"
#include "tests/cadlink/fake_cad_process.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/test_data.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::charLines;
using test::doubleClick;
using test::operator+;

class MainFormX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never on the user's own desktop: the test types into the windows it finds.
        if (qEnvironmentVariableIsEmpty("ZELKOVA_PRIVATE_DISPLAY") || !m_windows.isConnected()) {
            GTEST_SKIP() << "NOTICE: no private X display; run this test through with_xvfb.sh";
        }
        ASSERT_TRUE(m_home.isValid() && m_library.isValid());
        qputenv("ZELKOVA_HOME", QFile::encodeName(m_home.path()));
        m_folder = QDir::toNativeSeparators(m_library.filePath(u"部品 A"_s));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        // Real drawings where the shared ones are at hand; the grid lists files of any content.
        const QString shared = test::sharedTestDataDir();
        for (const QString& name : {u"block.dwg"_s, u"R14.dwg"_s}) {
            const QString target = m_folder + QDir::separator() + name;
            if (shared.isEmpty() || !QFile::copy(shared + u"dwg/"_s + name, target)) {
                test::writeFileBytes(target, "not a drawing");
            }
        }
        ASSERT_TRUE(writeTextFile(
            m_home.filePath(u"ZelkovaTopDirs.txt"_s), {m_folder}, TextFileFormat {TextEncoding::Utf8, true}));
    }

    X11WindowSystem m_windows;
    QTemporaryDir m_home;
    QTemporaryDir m_library;
    QString m_folder;
    RecordingMessageBoxes m_boxes;
};

TEST_F(MainFormX11, DoubleClickTypesEscapeThenTheLispCall)
{
    test::FakeCad brics(
        QStringLiteral(FAKE_CAD_X11), m_windows, u"BricscadMainWindow"_s, u"BricsCAD V24 - [Drawing1.dwg]"_s);
    TZelkovaMainForm form;
    form.show();
    // Clicked as a user would, once the window manager has finished showing it: a window still
    // being mapped gets the focus back from the CAD program at any moment.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    DwgCellImage* cell = test::image(form, 1);
    ASSERT_EQ(cell->hint().toStdString(), "R14.dwg");
    doubleClick(cell);

    const QString call = u"(pqa_dxfIn_cut \""_s + m_folder + QDir::separator() + u"R14.dwg\" T T)\r"_s;
    const auto expected = charLines("main", u"\x1b") + charLines("main", call.toStdU16String());
    EXPECT_EQ(brics.waitForReceived(expected.size()), expected);
    for (const MessageRequest& request : m_boxes.requests) {
        ADD_FAILURE() << "message: " << request.text.toStdString();
    }
}

TEST_F(MainFormX11, InsertCommandIntoAutoCad)
{
    test::FakeCad acad(
        QStringLiteral(FAKE_CAD_X11), m_windows, u"AfxMDIFrame140u"_s, u"AutoCAD 2024 - [Drawing1.dwg]"_s);
    TZelkovaMainForm form;
    form.show();
    // Clicked as a user would, once the window manager has finished showing it: a window still
    // being mapped gets the focus back from the CAD program at any moment.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.AntoCAD1->trigger();
    test::moveOnto(test::image(form, 0));
    form.CAD2->trigger();

    const QString command
        = u"ATTREQ 0\r-INSERT\r\""_s + m_folder + QDir::separator() + u"block.dwg\"\rS 1 R 0\r"_s;
    const auto expected = charLines("main", u"\x03") + charLines("main", command.toStdU16String());
    EXPECT_EQ(acad.waitForReceived(expected.size()), expected);
}

} // namespace
} // namespace zelkova

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
