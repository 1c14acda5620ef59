// The CAD link with the X11 back end against fake CAD programs (tools/fake_cad_x11) on a virtual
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

namespace zelkova {
namespace {

using namespace std::chrono_literals;

const QString MfcFrameClass = QStringLiteral("Afx:00400000:8:00010003:00000000:00000000");
const QString MfcOtherClass = QStringLiteral("Afx:00400000:0:00010003:00000000:00000000");

template <typename Done> bool waitUntil(Done done, std::chrono::milliseconds timeout = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The log lines a fake CAD program writes for a typed text: one per character.
std::vector<std::string> charLines(const char* role, std::u16string_view text)
{
    std::vector<std::string> lines;
    for (const uint ch : QStringView(text).toUcs4()) {
        lines.push_back(std::string("char ") + role + ' ' + std::to_string(ch));
    }
    return lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One running fake CAD program whose window is on the desktop; ended when it goes out of scope.
class FakeCad {
public:
    FakeCad(WindowSystem& windows, const QString& className, const QString& title,
        const QStringList& options = {})
        : m_windows(windows)
        , m_log(m_dir.filePath(QStringLiteral("received.log")))
    {
        m_process.start(QStringLiteral(FAKE_CAD_X11), QStringList {m_log, className, title} + options);
        EXPECT_TRUE(m_process.waitForStarted()) << "the fake CAD program did not start";
        const std::u16string wanted = title.toStdU16String();
        EXPECT_TRUE(waitUntil([&] {
            m_windows.enumTopLevelWindows([&](WindowId window) {
                if (m_windows.windowText(window) == wanted) {
                    m_window = window;
                }
                return m_window == WindowId {};
            });
            return m_window != WindowId {};
        })) << "the window of the fake CAD program did not appear; windows listed: "
            << listedTitles() << "; the program "
            << (m_process.state() == QProcess::Running ? "runs" : "ended") << ", "
            << m_process.readAllStandardError().toStdString();
        // The window manager gives a new window the focus when it gets to it; have that done
        // before the test begins, so that it cannot take the focus from the window under test.
        if (!options.contains(QStringLiteral("--minimised"))) {
            m_windows.bringToForeground(m_window);
        }
    }

    ~FakeCad()
    {
        m_process.kill();
        m_process.waitForFinished();
        // Gone from the window manager's list before the next test looks.
        waitUntil([&] { return !m_windows.isWindow(m_window); });
    }

    FakeCad(const FakeCad&) = delete;
    FakeCad& operator=(const FakeCad&) = delete;

    WindowId window() const { return m_window; }

    std::string listedTitles() const
    {
        QStringList titles;
        m_windows.enumTopLevelWindows([&](WindowId window) {
            titles.append(QString::fromStdU16String(m_windows.windowText(window)));
            return true;
        });
        return titles.join(u'|').toStdString();
    }

    // What arrived after the ready line.
    std::vector<std::string> received() const
    {
        std::vector<std::string> lines;
        QFile file(m_log);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty() && line != "ready") {
                    lines.push_back(line.toStdString());
                }
            }
        }
        return lines;
    }

    // What arrived once count lines are there (or after a while, whatever arrived).
    std::vector<std::string> waitForReceived(std::size_t count) const
    {
        waitUntil([&] { return received().size() >= count; }, 5s);
        return received();
    }

private:
    WindowSystem& m_windows;
    QTemporaryDir m_dir;
    QString m_log;
    QProcess m_process;
    WindowId m_window {};
};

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

TEST_F(X11Delivery, NoCadProgramRunning)
{
    EXPECT_FALSE(m_link.SendToAcad(u"\x03"));
    EXPECT_FALSE(m_link.SendToBrics(u"\x1b"));
    EXPECT_FALSE(m_link.SendToIjcad(u"\x1b"));
}

} // namespace
} // namespace zelkova
