/*
 * Tests CadLink against a FakeWindowSystem desktop. Each test builds top-level and child windows
 * with chosen titles, classes and states. It sends text through one of the three SendTo methods,
 * then compares the recorded WindowEvent list and the handles the link kept. A table-driven suite
 * covers which title and class pairs count as a program's main window. The delivery tests cover
 * the restore, foreground, copy-data and wake-up order, refusal by disabled or unanswering
 * windows, search order, IJCAD's per-unit typing into a nested input field, and handles kept from
 * an earlier search.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cadlink/cad_link.h"
#include "tests/cadlink/fake_window_system.h"

namespace zelkova {
namespace {

using test::charEvent;
using test::copyDataEvent;
using test::emptyMessageEvent;
using test::FakeWindowSystem;
using test::foregroundEvent;
using test::restoreEvent;
using test::WindowEvent;

// Picks which of the three SendTo methods sendTo calls, so the table and the loops below can run
// one check against each program.
enum class Target { Acad, Brics, Ijcad };

bool sendTo(CadLink& link, Target target, std::u16string_view text)
{
    switch (target) {
    case Target::Acad:
        return link.SendToAcad(text);
    case Target::Brics:
        return link.SendToBrics(text);
    case Target::Ijcad:
        return link.SendToIjcad(text);
    }
    // Reached only for a value outside the enumeration, which then reads as a failed delivery.
    return false;
}

// A class name that MFC generates for a frame window, with the ":8:" of its style part.
constexpr std::u16string_view MfcFrameClass = u"Afx:00400000:8:00010003:00000000:00000000";
// Same as MfcFrameClass but with ":0:" in the style part. The AutoCAD title rule rejects it, while
// the IJCAD rows accept it, so IJCAD does not ask for ":8:".
constexpr std::u16string_view MfcOtherClass = u"Afx:00400000:0:00010003:00000000:00000000";

// Builds the long titles and class names used around the 255-unit limits.
std::u16string repeated(char16_t ch, std::size_t count)
{
    return std::u16string(count, ch);
}

// One table row: name becomes the test name, and recognised says whether a lone window with this
// title and class must receive the text.
struct RecognitionCase {
    const char* name;
    Target target;
    std::u16string title;
    std::u16string className;
    bool recognised;
};

// Prints only the row name, so a failing row is reported by its name.
void PrintTo(const RecognitionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CadRecognition : public ::testing::TestWithParam<RecognitionCase> { };

// A lone top-level window of the given title and class gets the text exactly when it is
// recognised as the target's main window (IJCAD windows here name the "Intelli" edition, so
// they too take copy data).
TEST_P(CadRecognition, DeliversOnlyToRecognisedWindow)
{
    const RecognitionCase& c = GetParam();
    FakeWindowSystem windows;
    const WindowId window = windows.addTopLevel(c.title, c.className);
    CadLink link(windows);

    // Only the window's title and class differ between rows, so the return value alone shows
    // whether the window was recognised.
    EXPECT_EQ(sendTo(link, c.target, u"X"), c.recognised);

    // The view of length 2 takes in the literal's terminator, so the expected copy data is the
    // unit X followed by a zero unit. A rejected window must see no event at all, not even a
    // foreground request.
    const std::vector<WindowEvent> delivered = {foregroundEvent(window),
        copyDataEvent(window, std::u16string_view(u"X", 2)), emptyMessageEvent(window)};
    EXPECT_EQ(windows.events(), c.recognised ? delivered : std::vector<WindowEvent> {});
}

// Worked numbers for the class limit: "Afx:" is 4 units, and 251 zeros bring it to 255, so ":8:"
// starts at unit 256 and is not read. With 248 zeros the ":8:" fills units 253 to 255 and is read.
// A title over 255 units still matches because only its start is checked.
const RecognitionCase RecognitionCases[] = {
    // The AutoCAD class alone decides, whatever the title, even an empty one.
    {"AcadClassWithEmptyTitle", Target::Acad, u"", u"AfxMDIFrame140u", true},
    {"AcadClassWithAnyTitle", Target::Acad, u"Drawing1", u"AfxMDIFrame140u", true},
    {"AcadClassOtherVersionNeedsTitle", Target::Acad, u"Drawing1", u"AfxMDIFrame140", false},
    {"AcadMdiFrameClassWithTitle", Target::Acad, u"Autodesk Civil 3D 2024", u"AfxMDIFrame140", true},
    {"AcadTitleMfcClass", Target::Acad, u"AutoCAD 2024 - [Drawing1.dwg]", std::u16string(MfcFrameClass),
        true},
    {"TrueViewTitleMfcClass", Target::Acad, u"DWG TrueView 2024", std::u16string(MfcFrameClass), true},
    {"AutodeskTitleMfcClass", Target::Acad, u"Autodesk AutoCAD LT", std::u16string(MfcFrameClass), true},
    {"AcadTitleWithoutSpace", Target::Acad, u"AutoCAD", std::u16string(MfcFrameClass), false},
    {"AcadTitleJoined", Target::Acad, u"AutoCAD2024", std::u16string(MfcFrameClass), false},
    {"TrueViewTitleWithoutSpace", Target::Acad, u"DWG TrueView", std::u16string(MfcFrameClass), false},
    {"AcadTitleLowerCase", Target::Acad, u"autocad 2024", std::u16string(MfcFrameClass), false},
    {"AcadTitleNotAtStart", Target::Acad, u"My AutoCAD 2024", std::u16string(MfcFrameClass), false},
    {"AutodeskTitleMfcClassWithout8", Target::Acad, u"Autodesk AutoCAD", std::u16string(MfcOtherClass),
        false},
    {"AcadTitleMfcClassLowerCase", Target::Acad, u"AutoCAD 2024", u"afx:00400000:8:00010003", false},
    {"AcadTitle8WithoutMfcPrefix", Target::Acad, u"AutoCAD 2024", u"Window:8:", false},
    {"AcadTitleOtherAfxClass", Target::Acad, u"AutoCAD 2024", u"AfxFrameOrView140u", false},
    // The ":8:" may share its colon with "Afx:".
    {"AcadTitleMfcClass8RightAfterPrefix", Target::Acad, u"AutoCAD 2024", u"Afx:8:0", true},
    {"AcadTitleOver255Units", Target::Acad, u"AutoCAD " + repeated(u'x', 400), std::u16string(MfcFrameClass),
        true},
    // Only the first 255 units of a class name are read.
    {"AcadClass8Beyond255Units", Target::Acad, u"AutoCAD 2024", u"Afx:" + repeated(u'0', 251) + u":8:",
        false},
    {"AcadClass8Within255Units", Target::Acad, u"AutoCAD 2024", u"Afx:" + repeated(u'0', 248) + u":8:", true},

    {"BricsClassWithEmptyTitle", Target::Brics, u"", u"BricscadMainWindow", true},
    {"BricsClassLonger", Target::Brics, u"BricsCAD V24", u"BricscadMainWindow2", false},
    {"BricsTitleOnly", Target::Brics, u"BricsCAD V24", std::u16string(MfcFrameClass), false},
    {"BricsIsNotAcad", Target::Acad, u"BricsCAD V24", u"BricscadMainWindow", false},

    {"IjcadTitleMfcClass", Target::Ijcad, u"IJCAD 2024 Intelli - [a.dwg]", std::u16string(MfcOtherClass),
        true},
    {"IjcadOldTitle", Target::Ijcad, u"IJCAD 19 Intelli", std::u16string(MfcOtherClass), false},
    {"IjcadTitleLowerCase", Target::Ijcad, u"ijcad 2024 Intelli", std::u16string(MfcOtherClass), false},
    {"IjcadNonMfcClass", Target::Ijcad, u"IJCAD 2024 Intelli", u"AfxMDIFrame140u", false},
    {"IjcadIsNotAcad", Target::Acad, u"IJCAD 2024 Intelli", std::u16string(MfcFrameClass), false},
};

// Each instantiated test is named after its row, so row names must be unique and valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Table, CadRecognition, ::testing::ValuesIn(RecognitionCases),
    [](const ::testing::TestParamInfo<RecognitionCase>& param) { return std::string(param.param.name); });

// The text with its terminator, as a copy-data message carries it.
std::u16string withTerminator(std::u16string_view text)
{
    std::u16string data(text);
    // The copy data carries the text plus one zero unit; this builds the expected payload for
    // texts too long to write as a counted literal.
    data.push_back(u'\0');
    return data;
}

// For a recognised window the order is: foreground request, then copy data with dwData 1 and the
// terminated text, then an empty posted message. The link keeps the found window in handles().
TEST(CadDelivery, CopyDataCarriesTextAndTerminatorThenWakesTheWindow)
{
    FakeWindowSystem windows;
    const WindowId brics = windows.addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
    CadLink link(windows);
    // Escaped backslashes, a non-ASCII character and a trailing carriage return check that every
    // unit arrives unchanged.
    const std::u16string text = u"(pqa_dxfIn_cut \"C:\\\\図面\\\\a.dwg\" T T)\r";

    EXPECT_TRUE(link.SendToBrics(text));

    const std::vector<WindowEvent> expected
        = {foregroundEvent(brics), copyDataEvent(brics, withTerminator(text)), emptyMessageEvent(brics)};
    EXPECT_EQ(windows.events(), expected);
    EXPECT_EQ(link.handles().BricsWnd, brics);
}

TEST(CadDelivery, MinimisedWindowIsRestoredBeforeTheText)
{
    // All three programs are present in every round, so the restore must reach only the chosen
    // target's window.
    for (const Target target : {Target::Acad, Target::Brics, Target::Ijcad}) {
        SCOPED_TRACE(static_cast<int>(target));
        FakeWindowSystem windows;
        const WindowId acad = windows.addTopLevel(u"AutoCAD 2024", u"AfxMDIFrame140u");
        const WindowId brics = windows.addTopLevel(u"BricsCAD", u"BricscadMainWindow");
        const WindowId ijcad = windows.addTopLevel(u"IJCAD 2024 Intelli", std::u16string(MfcOtherClass));
        const WindowId window = target == Target::Acad ? acad : target == Target::Brics ? brics : ijcad;
        windows.setMinimised(window, true);
        CadLink link(windows);

        EXPECT_TRUE(sendTo(link, target, u"\x1b"));

        // The restore comes before the foreground request, and both come before the text.
        const std::vector<WindowEvent> expected = {restoreEvent(window), foregroundEvent(window),
            copyDataEvent(window, std::u16string_view(u"\x1b", 2)), emptyMessageEvent(window)};
        EXPECT_EQ(windows.events(), expected);
        // The fake clears the minimised flag inside restore, so this confirms the restore reached
        // a live window.
        EXPECT_FALSE(windows.isMinimised(window));
    }
}

// A disabled window (the CAD program shows a modal dialog) gets nothing, yet counts as found,
// so the caller shows no "not found" message.
TEST(CadDelivery, DisabledWindowGetsNothingButCountsAsFound)
{
    FakeWindowSystem windows;
    const WindowId acad = windows.addTopLevel(u"AutoCAD 2024", u"AfxMDIFrame140u");
    windows.setEnabled(acad, false);
    CadLink link(windows);

    EXPECT_TRUE(link.SendToAcad(u"\x03"));

    // Only the foreground request is recorded: no copy data and no empty message, yet SendToAcad
    // returned true.
    EXPECT_EQ(windows.events(), std::vector<WindowEvent> {foregroundEvent(acad)});
}

TEST(CadDelivery, TextLongerThan511UnitsArrivesWhole)
{
    FakeWindowSystem windows;
    const WindowId acad = windows.addTopLevel(u"", u"AfxMDIFrame140u");
    CadLink link(windows);
    // 9 units of command and quote, 700 non-ASCII units and 2 closing units make 711 units. The
    // copy data must hold all 711 plus the terminator.
    const std::u16string text = u"-INSERT\r\"" + repeated(u'あ', 700) + u"\"\r";

    EXPECT_TRUE(link.SendToAcad(text));

    // ASSERT keeps the index below valid; the three events are foreground, copy data and empty
    // message.
    ASSERT_EQ(windows.events().size(), 3U);
    EXPECT_EQ(windows.events()[1], copyDataEvent(acad, withTerminator(text)));
}

// A CAD program that does not take the message in time makes the delivery report failure, so the
// caller does not go on to send the command text after the cancel character.
TEST(CadDelivery, ProgramThatDoesNotAnswerFailsTheDelivery)
{
    for (const Target target : {Target::Acad, Target::Brics, Target::Ijcad}) {
        SCOPED_TRACE(static_cast<int>(target));
        FakeWindowSystem windows;
        const WindowId acad = windows.addTopLevel(u"AutoCAD 2024", u"AfxMDIFrame140u");
        const WindowId brics = windows.addTopLevel(u"BricsCAD", u"BricscadMainWindow");
        const WindowId ijcad = windows.addTopLevel(u"IJCAD 2024 Intelli", std::u16string(MfcOtherClass));
        for (const WindowId window : {acad, brics, ijcad}) {
            // Every candidate stops answering, so the failure does not depend on which window the
            // link picks.
            windows.setAnswering(window, false);
        }
        CadLink link(windows);

        EXPECT_FALSE(sendTo(link, target, u"\x1b"));
    }
}

TEST(CadDelivery, ClassSearchComesBeforeTheTitleSearch)
{
    FakeWindowSystem windows;
    // The front window matches by title and frame class, and the one behind only by the class
    // AfxMDIFrame140u. Picking the one behind shows the class search runs first.
    windows.addTopLevel(u"AutoCAD 2023 - [front.dwg]", std::u16string(MfcFrameClass));
    const WindowId byClass = windows.addTopLevel(u"behind", u"AfxMDIFrame140u");
    CadLink link(windows);

    EXPECT_TRUE(link.SendToAcad(u"A"));

    EXPECT_EQ(link.handles().AcadWnd, byClass);
}

TEST(CadDelivery, TitleSearchTakesTheFrontmostMatch)
{
    FakeWindowSystem windows;
    // "AutoCAD" with no space after it does not match. The second window is therefore the
    // frontmost match and must win over the third.
    windows.addTopLevel(u"AutoCAD", std::u16string(MfcFrameClass));
    const WindowId front = windows.addTopLevel(u"AutoCAD 2023 - [a.dwg]", std::u16string(MfcFrameClass));
    windows.addTopLevel(u"AutoCAD 2024 - [b.dwg]", std::u16string(MfcFrameClass));
    CadLink link(windows);

    EXPECT_TRUE(link.SendToAcad(u"A"));

    EXPECT_EQ(link.handles().AcadWnd, front);
    // at(0) is the foreground request and at(1) is the copy data, which must go to the same
    // window.
    EXPECT_EQ(windows.events().at(1).window, front);
}

// Every delivery searches again: a program closed since the last one is not found any more.
TEST(CadDelivery, ClosedProgramIsNoticedAtTheNextDelivery)
{
    // IJCAD is left out because its handles outlive a failed search, as the stale-handle tests
    // below show.
    for (const Target target : {Target::Acad, Target::Brics}) {
        SCOPED_TRACE(static_cast<int>(target));
        FakeWindowSystem windows;
        const WindowId window = target == Target::Acad
            ? windows.addTopLevel(u"AutoCAD 2024", std::u16string(MfcFrameClass))
            : windows.addTopLevel(u"BricsCAD", u"BricscadMainWindow");
        CadLink link(windows);
        ASSERT_TRUE(sendTo(link, target, u"\x1b"));

        windows.destroy(window);
        // Clearing after the destroy leaves only what the second delivery records.
        windows.clearEvents();

        EXPECT_FALSE(sendTo(link, target, u"\x1b"));
        EXPECT_TRUE(windows.events().empty());
        // Whichever handle the first delivery filled is empty again after the failed search.
        EXPECT_EQ(link.handles().AcadWnd, WindowId {});
        EXPECT_EQ(link.handles().BricsWnd, WindowId {});
    }
}

TEST(CadDelivery, NoCadProgramRunning)
{
    FakeWindowSystem windows;
    windows.addTopLevel(u"Untitled - Notepad", u"Notepad");
    CadLink link(windows);

    EXPECT_FALSE(link.SendToAcad(u"\x03"));
    EXPECT_FALSE(link.SendToBrics(u"\x1b"));
    EXPECT_FALSE(link.SendToIjcad(u"\x1b"));
    // With no match nothing at all is sent, not even a foreground request.
    EXPECT_TRUE(windows.events().empty());
}

// IJCAD's main window with its command-line window; the input field is the first child of the
// second child of the command-line window.
struct IjcadDesktop {
    // The default title has no "Intelli", so deliveries type characters into the input field
    // instead of sending copy data.
    explicit IjcadDesktop(std::u16string title = u"IJCAD 2024 - [Drawing1.dwg]")
    {
        main = windows.addTopLevel(std::move(title), std::u16string(MfcOtherClass));
        // A dock sits between the main window and the command line, so the search has to look
        // through descendants, not only direct children.
        const WindowId dock = windows.addChild(main, u"Dock", u"Afx:00400000:0");
        // Near misses before the command line in the search order.
        windows.addChild(dock, u"コマンド ライン", u"CommandLineWnd");
        windows.addChild(dock, u"コマンドライン", std::u16string(MfcOtherClass));
        commandLine = windows.addChild(dock, u"コマンド ライン - 2", std::u16string(MfcOtherClass));
        // The command line's first child is a decoy with its own Edit child. The input field is
        // the first child of the second child, not the first Edit met in search order.
        const WindowId history = windows.addChild(commandLine, u"", u"Edit");
        windows.addChild(history, u"", u"Edit");
        const WindowId prompt = windows.addChild(commandLine, u"", u"Afx:00400000:0");
        inputField = windows.addChild(prompt, u"", u"Edit");
        // A later Edit sibling, so taking any Edit but the first child would be caught.
        windows.addChild(prompt, u"", u"Edit");
    }

    FakeWindowSystem windows;
    WindowId main {};
    WindowId commandLine {};
    WindowId inputField {};
};

TEST(IjcadDelivery, TypesOneCharacterPerUnitIntoTheInputField)
{
    IjcadDesktop desktop;
    // The minimised main window is restored first, even though the characters go to the input
    // field.
    desktop.windows.setMinimised(desktop.main, true);
    CadLink link(desktop.windows);
    const std::u16string text = u"(a \"図\")\r";

    EXPECT_TRUE(link.SendToIjcad(text));

    // This path sends no copy data and no empty message. After restore and foreground, each UTF-16
    // unit of the text becomes one Char event at the input field, in order.
    std::vector<WindowEvent> expected = {restoreEvent(desktop.main), foregroundEvent(desktop.main)};
    for (const char16_t unit : text) {
        expected.push_back(charEvent(desktop.inputField, unit));
    }
    EXPECT_EQ(desktop.windows.events(), expected);
    // The last unit is the carriage return (13) that the text ends with.
    EXPECT_EQ(desktop.windows.events().back().data, std::u16string(1, char16_t {13}));
    EXPECT_EQ(link.handles().IjcadWnd, desktop.main);
    // Both the main window and the command line are kept, for use by later deliveries.
    EXPECT_EQ(link.handles().IjcadCmdWnd, desktop.commandLine);
}

TEST(IjcadDelivery, IntelliAnywhereInTheTitleTakesCopyData)
{
    // "Intelli" at the end of the title, or inside a longer word, switches IJCAD to the same
    // copy-data sequence the other programs get.
    for (const std::u16string title : {u"IJCAD 2024 Intelli", u"IJCAD 2025 - [a.dwg] IntelliCAD"}) {
        IjcadDesktop desktop(title);
        CadLink link(desktop.windows);

        EXPECT_TRUE(link.SendToIjcad(u"\x1b"));

        const std::vector<WindowEvent> expected = {foregroundEvent(desktop.main),
            copyDataEvent(desktop.main, std::u16string_view(u"\x1b", 2)), emptyMessageEvent(desktop.main)};
        EXPECT_EQ(desktop.windows.events(), expected);
    }
}

TEST(IjcadDelivery, IntelliIsComparedWithLetterCase)
{
    // The lower-case "intelli" does not count, so the text is typed instead.
    IjcadDesktop desktop(u"IJCAD 2024 intelli");
    CadLink link(desktop.windows);

    EXPECT_TRUE(link.SendToIjcad(u"\x1b"));

    EXPECT_EQ(desktop.windows.events().back(), charEvent(desktop.inputField, u'\x1b'));
}

TEST(IjcadDelivery, IntelliBeyondTheTitleBufferIsNotSeen)
{
    // "IJCAD 2024 " is 11 units, and 244 x's bring it to 255, so "Intelli" starts at unit 256,
    // beyond what is read, and typing is used.
    IjcadDesktop desktop(u"IJCAD 2024 " + repeated(u'x', 244) + u"Intelli");
    CadLink link(desktop.windows);

    EXPECT_TRUE(link.SendToIjcad(u"\x1b"));

    EXPECT_EQ(desktop.windows.events().back(), charEvent(desktop.inputField, u'\x1b'));
}

TEST(IjcadDelivery, DisabledMainWindowTakesCopyDataNotCharacters)
{
    // The copy-data path refuses a disabled window; the command-line path does not ask.
    IjcadDesktop desktop;
    desktop.windows.setEnabled(desktop.main, false);
    CadLink link(desktop.windows);

    EXPECT_TRUE(link.SendToIjcad(u"\x1b"));

    // The last event is a character at the input field, so the link fell back to typing rather
    // than failing.
    EXPECT_EQ(desktop.windows.events().back(), charEvent(desktop.inputField, u'\x1b'));
}

TEST(IjcadDelivery, BrokenInputFieldChainDeliversNothing)
{
    FakeWindowSystem windows;
    const WindowId main = windows.addTopLevel(u"IJCAD 2024", std::u16string(MfcOtherClass));
    const WindowId commandLine = windows.addChild(main, u"コマンド ライン", std::u16string(MfcOtherClass));
    // The command line has one child only, so there is no second child to hold the input field.
    const WindowId only = windows.addChild(commandLine, u"", u"Edit");
    windows.addChild(only, u"", u"Edit");
    CadLink link(windows);

    EXPECT_FALSE(link.SendToIjcad(u"\x1b"));
    // Not even a foreground request is recorded, so the input field is looked up before the window
    // is brought forward.
    EXPECT_TRUE(windows.events().empty());
}

TEST(IjcadDelivery, NoCommandLineWindowDeliversNothing)
{
    FakeWindowSystem windows;
    windows.addTopLevel(u"IJCAD 2024", std::u16string(MfcOtherClass));
    CadLink link(windows);

    EXPECT_FALSE(link.SendToIjcad(u"\x1b"));
    EXPECT_TRUE(windows.events().empty());
    // With no command line found the handle stays empty.
    EXPECT_EQ(link.handles().IjcadCmdWnd, WindowId {});
}

TEST(IjcadDelivery, InputFieldThatStopsAnsweringEndsTheTyping)
{
    IjcadDesktop desktop;
    desktop.windows.setAnswering(desktop.inputField, false);
    CadLink link(desktop.windows);

    // The first character is refused, so the typing stops there and the call fails.
    EXPECT_FALSE(link.SendToIjcad(u"abc"));

    // A refused sendChar records nothing in the fake.
    EXPECT_EQ(desktop.windows.events().size(), 1U); // the foreground request only
}

// The IJCAD handles keep the window of an earlier search when the new one finds nothing: a
// window that no longer matches still gets the text, one that is gone fails the title read.
TEST(IjcadDelivery, StaleMainWindowHandle)
{
    IjcadDesktop desktop(u"IJCAD 2024 Intelli");
    CadLink link(desktop.windows);
    ASSERT_TRUE(link.SendToIjcad(u"\x1b"));

    // The new title no longer starts with the IJCAD words, so the search finds nothing. The kept
    // handle's title still holds "Intelli", so copy data still goes to it.
    desktop.windows.setTitle(desktop.main, u"Intelli - busy");
    desktop.windows.clearEvents();
    EXPECT_TRUE(link.SendToIjcad(u"A"));
    EXPECT_EQ(desktop.windows.events().at(1), copyDataEvent(desktop.main, std::u16string_view(u"A", 2)));

    // A destroyed window's title reads as empty, so the delivery fails with no events, yet the
    // handle keeps the old id.
    desktop.windows.destroy(desktop.main);
    desktop.windows.clearEvents();
    EXPECT_FALSE(link.SendToIjcad(u"A"));
    EXPECT_TRUE(desktop.windows.events().empty());
    EXPECT_EQ(link.handles().IjcadWnd, desktop.main);
}

// The earlier window still exists but its title now reads as empty: nothing is typed, although
// the command line could still be reached.
TEST(IjcadDelivery, StaleMainWindowWithEmptyTitleGetsNothing)
{
    IjcadDesktop desktop;
    CadLink link(desktop.windows);
    ASSERT_TRUE(link.SendToIjcad(u"\x1b"));

    // The window is live and the command line is intact, yet an empty title alone makes the
    // delivery fail.
    desktop.windows.setTitle(desktop.main, u"");
    desktop.windows.clearEvents();
    EXPECT_FALSE(link.SendToIjcad(u"A"));
    EXPECT_TRUE(desktop.windows.events().empty());
}

TEST(IjcadDelivery, StaleCommandLineHandle)
{
    IjcadDesktop desktop;
    CadLink link(desktop.windows);
    ASSERT_TRUE(link.SendToIjcad(u"\x1b"));

    // Renamed: no longer found, but the earlier handle still leads to the input field.
    desktop.windows.setTitle(desktop.commandLine, u"Command Line");
    desktop.windows.clearEvents();
    EXPECT_TRUE(link.SendToIjcad(u"A"));
    EXPECT_EQ(desktop.windows.events().back(), charEvent(desktop.inputField, u'A'));

    // Gone: the input field cannot be reached any more.
    desktop.windows.destroy(desktop.commandLine);
    desktop.windows.clearEvents();
    EXPECT_FALSE(link.SendToIjcad(u"A"));
    EXPECT_TRUE(desktop.windows.events().empty());
    // The handle keeps the destroyed window's id rather than being cleared.
    EXPECT_EQ(link.handles().IjcadCmdWnd, desktop.commandLine);
}

} // namespace
} // namespace zelkova
