// The CAD link with the X11 back end against fake CAD programs (tests/stand_ins/fake_cad_x11) on a virtual
// X display of its own with an EWMH window manager (with_xvfb.sh starts both).
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "cadlink/cad_link.h"
#include "cadlink/x11/x11_window_system.h"
#include "tests/cadlink/fake_cad_process.h"

namespace zelkova {
namespace {

using namespace std::chrono_literals;
using test::charLines;
using test::waitUntil;
using test::operator+;

// The fake CAD program of this build.
class FakeCad : public test::FakeCad {
public:
    FakeCad(WindowSystem& windows, const QString& className, const QString& title,
        const QStringList& options = {})
        : test::FakeCad(QStringLiteral(FAKE_CAD_X11), windows, className, title, options)
    {
    }
};

const QString MfcFrameClass = QStringLiteral("Afx:00400000:8:00010003:00000000:00000000");
const QString MfcOtherClass = QStringLiteral("Afx:00400000:0:00010003:00000000:00000000");

class X11Delivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never on the user's own desktop: the test types into the windows it finds.
        if (qEnvironmentVariableIsEmpty("ZELKOVA_PRIVATE_DISPLAY") || !m_windows.isConnected()) {
            GTEST_SKIP() << "NOTICE: no private X display; run this test through with_xvfb.sh";
        }
    }

    X11WindowSystem m_windows;
    CadLink m_link {m_windows};
};

// The texts of a typical insertion: the cancel character alone, then the command, here with
// Japanese folder names (not on the keyboard), shifted characters and carriage returns.
TEST_F(X11Delivery, TextIsTypedIntoTheActivatedWindow)
{
    FakeCad brics(
        m_windows, QStringLiteral("BricscadMainWindow"), QStringLiteral("BricsCAD V24 - [Drawing1.dwg]"));
    const std::u16string command = u"ATTREQ 0\r-INSERT\r\"/home/図面/部品 A.dwg\"\rS 1 R 0\r";

    EXPECT_TRUE(m_link.SendToBrics(u"\x1b"));
    EXPECT_TRUE(m_link.SendToBrics(command));

    const auto expected = charLines("main", u"\x1b") + charLines("main", command);
    EXPECT_EQ(brics.waitForReceived(expected.size()), expected);
    EXPECT_EQ(m_link.handles().BricsWnd, brics.window());
}

TEST_F(X11Delivery, TitleSearchTakesTheFrontmostMatchingWindow)
{
    FakeCad behind(m_windows, MfcFrameClass, QStringLiteral("AutoCAD 2023 - [behind.dwg]"));
    FakeCad front(m_windows, MfcFrameClass, QStringLiteral("AutoCAD 2024 - [front.dwg]"));
    FakeCad decoy(m_windows, MfcFrameClass, QStringLiteral("AutoCAD"));

    EXPECT_TRUE(m_link.SendToAcad(u"\x03"));
    EXPECT_TRUE(m_link.SendToAcad(u"(princ)\r"));

    const auto expected = charLines("main", u"\x03") + charLines("main", u"(princ)\r");
    EXPECT_EQ(front.waitForReceived(expected.size()), expected);
    EXPECT_TRUE(behind.received().empty());
    EXPECT_TRUE(decoy.received().empty());
}

TEST_F(X11Delivery, MinimisedWindowIsRestoredFirst)
{
    FakeCad brics(m_windows, QStringLiteral("BricscadMainWindow"), QStringLiteral("BricsCAD V24"),
        {QStringLiteral("--minimised")});
    ASSERT_TRUE(waitUntil([&] { return m_windows.isMinimised(brics.window()); }));

    EXPECT_TRUE(m_link.SendToBrics(u"\x1b"));

    EXPECT_FALSE(m_windows.isMinimised(brics.window()));
    EXPECT_EQ(brics.waitForReceived(1), charLines("main", u"\x1b"));
}

TEST_F(X11Delivery, IjcadCommandLineTakesTheCharactersInItsInputField)
{
    FakeCad ijcad(m_windows, MfcOtherClass, QStringLiteral("IJCAD 2024 - [Drawing1.dwg]"),
        {QStringLiteral("--command-line")});
    const std::u16string text = u"(load \"/lisp/図.lsp\")\r";

    EXPECT_TRUE(m_link.SendToIjcad(u"\x1b"));
    EXPECT_TRUE(m_link.SendToIjcad(text));

    const auto expected = charLines("field", u"\x1b") + charLines("field", text);
    EXPECT_EQ(ijcad.waitForReceived(expected.size()), expected);
}

// BricsCAD for Linux has a class of its own; its title names it. A window of another program
// whose title merely contains "BricsCAD" is passed over.
TEST_F(X11Delivery, NativeBricsCadIsKnownByItsTitle)
{
    FakeCad native(m_windows, QStringLiteral("bricscad"), QStringLiteral("BricsCAD V24 - [Drawing1.dwg]"));
    FakeCad editor(m_windows, QStringLiteral("Gedit"), QStringLiteral("notes on BricsCAD"));

    EXPECT_TRUE(m_link.SendToBrics(u"\x1b"));
    EXPECT_TRUE(m_link.SendToBrics(u"(princ)\r"));

    const auto expected = charLines("main", u"\x1b") + charLines("main", u"(princ)\r");
    EXPECT_EQ(native.waitForReceived(expected.size()), expected);
    EXPECT_TRUE(editor.received().empty());
}

TEST_F(X11Delivery, NoCadProgramRunning)
{
    EXPECT_FALSE(m_link.SendToAcad(u"\x03"));
    EXPECT_FALSE(m_link.SendToBrics(u"\x1b"));
    EXPECT_FALSE(m_link.SendToIjcad(u"\x1b"));
}

} // namespace
} // namespace zelkova
