// The insertion commands delivered to made-up CAD windows: the cancel character first, the pause,
// the text with its carriage return, and the messages when something is missing.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "library/cad_inserter.h"
#include "tests/cadlink/fake_window_system.h"
#include "tests/library/shown_messages.h"
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::copyDataEvent;
using test::emptyMessageEvent;
using test::FakeWindowSystem;
using test::foregroundEvent;
using test::WindowEvent;

// Copies the UTF-16 units of text and appends a NUL, since the expected copy-data payload carries
// the terminator. For example, "\x1B" becomes {0x1B, 0}.
std::u16string withTerminator(const QString& text)
{
    std::u16string units(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    units.push_back(u'\0');
    return units;
}

// What a copy-data delivery of text to window looks like.
std::vector<WindowEvent> copyData(WindowId window, const QString& text)
{
    // One delivery is three events: bring the window to the foreground, send the copy-data, then
    // post an empty message.
    return {foregroundEvent(window), copyDataEvent(window, withTerminator(text)), emptyMessageEvent(window)};
}

// Takes a by value so that the expectations can be chained, as in copyData(cancel) +
// copyData(call).
std::vector<WindowEvent> operator+(std::vector<WindowEvent> a, const std::vector<WindowEvent>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class InsertionDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        drawing = folder.filePath(u"部品 a.dwg"_s);
        QFile file(drawing);
        // Creates the drawing as an empty file, because the inserter sends nothing for a path that
        // does not exist (see gone.dwg below).
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The inserter records each pause with the number of window events before it.
    CadInserter inserter()
    {
        return CadInserter(windows, [this](std::chrono::milliseconds duration) {
            // Records how many window events came before this pause, so the tests can check where
            // the pause fell in the sequence.
            pauses.push_back({duration, windows.events().size()});
        });
    }

    QTemporaryDir folder;
    QString drawing;
    FakeWindowSystem windows;
    test::ShownMessages shown;
    // Each pair is a pause's length and the event count at that moment.
    std::vector<std::pair<std::chrono::milliseconds, std::size_t>> pauses;
};

// caption names the target program after "ターゲット = ". title and className make the fake top-level
// window match that program, and cancel is the character that program is sent first.
struct TargetCase {
    const char* name;
    QString caption;
    std::u16string title;
    std::u16string className;
    QChar cancel;
};

TEST_F(InsertionDelivery, SendsTheCancelCharacterThenAfterThePauseTheTextAndReturn)
{
    const TargetCase cases[] = {
        {"AutoCAD", u"ターゲット = AutoCAD"_s, u"AutoCAD 2024 - [a.dwg]", u"AfxMDIFrame140u", QChar(0x03)},
        {"BricsCAD", u"ターゲット = BricsCAD"_s, u"BricsCAD V23", u"BricscadMainWindow", QChar(0x1B)},
        {"IJCAD_Intelli", u"ターゲット = IJCAD"_s, u"IJCAD 2023 Intelli", u"Afx:00400000:8:0", QChar(0x1B)},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh desktop, so the events of one program do not mix with those of
        // another.
        FakeWindowSystem desktop;
        const WindowId cad = desktop.addTopLevel(c.title, c.className);
        std::vector<std::size_t> eventsAtPause;
        CadInserter inserter(desktop, [&](std::chrono::milliseconds duration) {
            EXPECT_EQ(duration, std::chrono::milliseconds(100));
            eventsAtPause.push_back(desktop.events().size());
        });
        // The defaults: after the cancel character, the call of function 2 with T and T.
        EXPECT_EQ(shown(inserter.insertDrawing(
                      c.caption, InsertionKind::FromSettings, InsertionSettings(), drawing)),
            CadInserter::Outcome::Delivered);
        const QString call = u"(pqa_dxfIn_cut \""_s + drawing + u"\" T T)\r"_s;
        EXPECT_EQ(desktop.events(), copyData(cad, QString(c.cancel)) + copyData(cad, call));
        // The single pause comes after the three events of the cancel delivery and before the call
        // is delivered.
        EXPECT_EQ(eventsAtPause, std::vector<std::size_t> {3});
    }
    // Only the fixture's shown is used here, and a delivery that succeeds shows no message.
    EXPECT_TRUE(shown.texts.empty());
}

TEST_F(InsertionDelivery, IjcadCommandLineGetsOneCharacterEach)
{
    const WindowId main = windows.addTopLevel(u"IJCAD 2023 - [a.dwg]", u"Afx:00400000:8:0");
    const WindowId cmdLine = windows.addChild(main, u"コマンド ライン", u"Afx:00400000:0:0");
    windows.addChild(cmdLine, u"", u"Afx:history");
    const WindowId prompt = windows.addChild(cmdLine, u"", u"Afx:prompt");
    // The characters go to the Edit field under the command line's prompt child, not to the main
    // window. The history child is present so that the field has to be found among siblings.
    const WindowId field = windows.addChild(prompt, u"", u"Edit");
    auto ijcad = inserter();
    EXPECT_EQ(shown(ijcad.insertDrawing(
                  u"ターゲット = IJCAD"_s, InsertionKind::Command, InsertionSettings(), drawing)),
        CadInserter::Outcome::Delivered);
    // The Command kind types ATTREQ 0, -INSERT, the quoted path and the scale and rotation
    // answers, each ended by a carriage return.
    const QString text = u"ATTREQ 0\r-INSERT\r\""_s + drawing + u"\"\rS 1 R 0\r"_s;
    std::vector<WindowEvent> expected {
        foregroundEvent(main), test::charEvent(field, u'\x1B'), foregroundEvent(main)};
    for (const QChar ch : text) {
        expected.push_back(test::charEvent(field, ch.unicode()));
    }
    EXPECT_EQ(windows.events(), expected);
    ASSERT_EQ(pauses.size(), 1U);
    // The pause falls after two events: the first foreground and the cancel character.
    EXPECT_EQ(pauses[0].second, 2U);
}

TEST_F(InsertionDelivery, MissingOrSilentProgramGetsNoTextAndNamesTheProgram)
{
    // No BricsCAD window at all.
    EXPECT_EQ(shown(inserter().insertDrawing(
                  u"ターゲット = BricsCAD"_s, InsertionKind::FromSettings, InsertionSettings(), drawing)),
        CadInserter::Outcome::ProgramMissing);
    // An AutoCAD that does not answer within the link's time limit counts as missing.
    const WindowId hung = windows.addTopLevel(u"AutoCAD 2024", u"AfxMDIFrame140u");
    // A window that does not answer is still brought forward and probed with the empty message,
    // but it gets no text.
    windows.setAnswering(hung, false);
    EXPECT_EQ(shown(inserter().insertDrawing(
                  u"ターゲット = AutoCAD"_s, InsertionKind::Command, InsertionSettings(), drawing)),
        CadInserter::Outcome::ProgramMissing);
    // One message for each missing program, in call order, each naming its program.
    EXPECT_EQ(shown.texts,
        (std::vector<QString> {
            u"有効な BricsCAD が見つかりません．"_s, u"有効な AutoCAD が見つかりません．"_s}));
    EXPECT_EQ(windows.events(), (std::vector<WindowEvent> {foregroundEvent(hung), emptyMessageEvent(hung)}));
    // No pause, because nothing was sent to either program.
    EXPECT_TRUE(pauses.empty());
}

TEST_F(InsertionDelivery, NoFileNoTargetOrVanishedFileDoNothingSilently)
{
    const WindowId cad = windows.addTopLevel(u"BricsCAD", u"BricscadMainWindow");
    auto silent = inserter();
    const InsertionSettings settings;
    // An empty path gives NothingToSend before any window is looked up.
    EXPECT_EQ(
        shown(silent.insertDrawing(u"ターゲット = BricsCAD"_s, InsertionKind::FromSettings, settings, {})),
        CadInserter::Outcome::NothingToSend);
    EXPECT_EQ(shown(silent.insertDrawing(u"ターゲット = BricsCAD"_s, InsertionKind::FromSettings, settings,
                  folder.filePath(u"gone.dwg"_s))),
        CadInserter::Outcome::NothingToSend);
    // A caption without " = " names no target.
    EXPECT_EQ(shown(silent.insertDrawing(u"ターゲットCAD"_s, InsertionKind::FromSettings, settings, drawing)),
        CadInserter::Outcome::NoTarget);
    EXPECT_EQ(shown(silent.deliver(u"ターゲット = BricsCAD"_s, {})), CadInserter::Outcome::NothingToSend);
    // None of the four calls touches the windows or shows a message, even though a matching
    // BricsCAD window exists.
    EXPECT_TRUE(windows.events().empty());
    EXPECT_TRUE(shown.texts.empty());
    (void)cad;
}

// Regression: a double quote in a file name ended the insert command's quoted path; the command
// is refused with a message while the LISP call carries the same name escaped.
TEST_F(InsertionDelivery, NameWithDoubleQuoteIsRefusedByTheCommandAndEscapedInLisp)
{
#ifdef _WIN32
    GTEST_SKIP() << "NOTICE: Windows file names cannot hold a double quote";
#endif
    // The name holds two double quotes, which would end the quoted path of the -INSERT command.
    const QString quoted = folder.filePath(u"a\" _QUIT Y \".dwg"_s);
    QFile file(quoted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const WindowId cad = windows.addTopLevel(u"BricsCAD", u"BricscadMainWindow");
    auto brics = inserter();
    EXPECT_EQ(shown(brics.insertDrawing(
                  u"ターゲット = BricsCAD"_s, InsertionKind::Command, InsertionSettings(), quoted)),
        CadInserter::Outcome::UnsafeName);
    ASSERT_EQ(shown.texts.size(), 1U);
    // The message starts with the native form of the path and a line break, then explains the
    // reason.
    EXPECT_TRUE(shown.texts[0].startsWith(QDir::toNativeSeparators(quoted) + u'\n'));
    EXPECT_TRUE(shown.texts[0].contains(u"二重引用符"_s));
    // A refused name sends nothing at all, not even the cancel character.
    EXPECT_TRUE(windows.events().empty());

    EXPECT_EQ(shown(brics.insertDrawing(
                  u"ターゲット = BricsCAD"_s, InsertionKind::Function2, InsertionSettings(), quoted)),
        CadInserter::Outcome::Delivered);
    QString escaped = quoted;
    // Each " in the path becomes \" inside the LISP string, so the same file can still be passed.
    escaped.replace(u"\""_s, u"\\\""_s);
    EXPECT_EQ(windows.events(),
        copyData(cad, u"\x1B"_s) + copyData(cad, u"(pqa_dxfIn_cut \""_s + escaped + u"\" T T)\r"_s));
}

TEST_F(InsertionDelivery, LoadsThePresentLispFileAndNamesAMissingOne)
{
    const WindowId cad = windows.addTopLevel(u"BricsCAD", u"BricscadMainWindow");
    auto brics = inserter();
    // Missing beside the program: the message names the full path and nothing is sent.
    const QString missing = QDir::toNativeSeparators(folder.path()) + QDir::separator() + u"PRUNEZQ508.lsp"_s;
    EXPECT_EQ(shown(brics.loadLisp(
                  u"ターゲット = BricsCAD"_s, u"PRUNEZQ508.lsp"_s, QDir::toNativeSeparators(folder.path()))),
        CadInserter::Outcome::LispFileMissing);
    EXPECT_EQ(shown.texts, std::vector<QString> {missing + u" が見つかりません．"_s});
    EXPECT_TRUE(windows.events().empty());

    QFile lisp(missing);
    ASSERT_TRUE(lisp.open(QIODevice::WriteOnly));
    lisp.close();
    EXPECT_EQ(shown(brics.loadLisp(
                  u"ターゲット = BricsCAD"_s, u"PRUNEZQ508.lsp"_s, QDir::toNativeSeparators(folder.path()))),
        CadInserter::Outcome::Delivered);
    QString doubled = missing;
    // Backslashes are doubled inside the LISP string, so C:\x becomes C:\\x on Windows; paths with
    // no backslash are unchanged.
    doubled.replace(u"\\"_s, u"\\\\"_s);
    EXPECT_EQ(
        windows.events(), copyData(cad, u"\x1B"_s) + copyData(cad, u"(load \""_s + doubled + u"\")\r"_s));
    // Still only the earlier message: a successful load adds none.
    EXPECT_EQ(shown.texts.size(), 1U);
}

} // namespace
} // namespace zelkova
