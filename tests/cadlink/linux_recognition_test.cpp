// The CAD programs' main windows as a Linux desktop shows them: Windows programs under Wine,
// classed by their executable's name, and BricsCAD for Linux, known by its title.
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

bool sendTo(CadLink& link, CadProgram program, std::u16string_view text)
{
    switch (program) {
    case CadProgram::Acad:
        return link.SendToAcad(text);
    case CadProgram::Brics:
        return link.SendToBrics(text);
    case CadProgram::Ijcad:
        return link.SendToIjcad(text);
    }
    return false;
}

std::vector<WindowEvent> copyDataDelivery(WindowId window, std::u16string_view text)
{
    std::u16string data(text);
    data.push_back(u'\0');
    return {foregroundEvent(window), copyDataEvent(window, data), emptyMessageEvent(window)};
}

struct LinuxCase {
    const char* name;
    CadProgram program;
    std::u16string title;
    std::u16string className;
    bool recognised;
};

void PrintTo(const LinuxCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinuxRecognition : public ::testing::TestWithParam<LinuxCase> { };

// A lone top-level window gets the text exactly when it is recognised, on a desktop that shows
// the programs as Linux does; where the window system does not, the Windows rules alone count.
TEST_P(LinuxRecognition, DeliversOnlyToRecognisedWindow)
{
    const LinuxCase& c = GetParam();
    for (const bool linuxDesktop : {true, false}) {
        SCOPED_TRACE(linuxDesktop ? "Linux desktop" : "Windows desktop");
        FakeWindowSystem windows;
        windows.setShowsLinuxCadWindows(linuxDesktop);
        const WindowId window = windows.addTopLevel(c.title, c.className);
        CadLink link(windows);

        const bool expected = c.recognised && linuxDesktop;
        EXPECT_EQ(sendTo(link, c.program, u"X"), expected);
        EXPECT_EQ(windows.events(), expected ? copyDataDelivery(window, u"X") : std::vector<WindowEvent> {});
    }
}

const LinuxCase LinuxCases[] = {
    {"WineAcad", CadProgram::Acad, u"Autodesk AutoCAD 2024 - [Drawing1.dwg]", u"acad.exe", true},
    {"WineAcadUpperCaseClass", CadProgram::Acad, u"AutoCAD 2024 - [Drawing1.dwg]", u"ACAD.EXE", true},
    {"WineTrueViewTitle", CadProgram::Acad, u"DWG TrueView 2024", u"Acad.Exe", true},
    // The Windows title test still holds: palettes and dialogs of acad.exe are not its main window.
    {"WineAcadPalette", CadProgram::Acad, u"Properties", u"acad.exe", false},
    {"WineAcadTitleWithoutSpace", CadProgram::Acad, u"AutoCAD", u"acad.exe", false},
    {"WineAcadEmptyTitle", CadProgram::Acad, u"", u"acad.exe", false},
    {"WineAcadClassPrefixOnly", CadProgram::Acad, u"AutoCAD 2024", u"acad.exe2", false},
    {"WineAcadClassWithoutExe", CadProgram::Acad, u"AutoCAD 2024", u"acad", false},
    {"WineBricsAnyTitle", CadProgram::Brics, u"Drawing1.dwg", u"bricscad.exe", true},
    {"WineBricsUpperCaseClass", CadProgram::Brics, u"Drawing1.dwg", u"BricsCAD.EXE", true},
    {"WineBricsEmptyTitle", CadProgram::Brics, u"", u"bricscad.exe", false},
    {"WineBricsIsNotAcad", CadProgram::Acad, u"AutoCAD 2024", u"bricscad.exe", false},
    {"WineAcadIsNotBrics", CadProgram::Brics, u"Autodesk AutoCAD 2024", u"acad.exe", false},
    {"WineIjcadIntelli", CadProgram::Ijcad, u"IJCAD 2024 Intelli - [a.dwg]", u"ijcad.exe", true},
    {"WineIjcadOldTitle", CadProgram::Ijcad, u"IJCAD 19 Intelli", u"ijcad.exe", false},
    {"NativeBricsTitle", CadProgram::Brics, u"BricsCAD V24 - [Drawing1.dwg]", u"bricscad", true},
    {"NativeBricsTitleAnyClass", CadProgram::Brics, u"BricsCAD", u"", true},
    {"NativeBricsTitleLowerCase", CadProgram::Brics, u"bricscad V24", u"bricscad", false},
    {"NativeBricsTitleNotAtStart", CadProgram::Brics, u"Drawing1 - BricsCAD", u"bricscad", false},
    {"NativeTitleIsOnlyForBrics", CadProgram::Acad, u"BricsCAD V24", u"bricscad", false},
};

INSTANTIATE_TEST_SUITE_P(Table, LinuxRecognition, ::testing::ValuesIn(LinuxCases),
    [](const ::testing::TestParamInfo<LinuxCase>& param) { return std::string(param.param.name); });

TEST(LinuxRecognition, WindowsRulesComeFirst)
{
    struct Case {
        CadProgram program;
        std::u16string windowsTitle;
        std::u16string windowsClass;
        std::u16string linuxTitle;
        std::u16string linuxClass;
    };
    const Case cases[] = {
        {CadProgram::Acad, u"Drawing1", u"AfxMDIFrame140u", u"AutoCAD 2024", u"acad.exe"},
        {CadProgram::Brics, u"", u"BricscadMainWindow", u"BricsCAD V24", u"bricscad.exe"},
        {CadProgram::Ijcad, u"IJCAD 2024 Intelli", u"Afx:0:0", u"IJCAD 2024 Intelli", u"ijcad.exe"},
    };
    for (const Case& c : cases) {
        FakeWindowSystem windows;
        windows.setShowsLinuxCadWindows(true);
        // The Linux window is in front, yet the window the Windows rules find gets the text.
        windows.addTopLevel(c.linuxTitle, c.linuxClass);
        const WindowId windowsWindow = windows.addTopLevel(c.windowsTitle, c.windowsClass);
        CadLink link(windows);

        EXPECT_TRUE(sendTo(link, c.program, u"X"));
        EXPECT_EQ(windows.events(), copyDataDelivery(windowsWindow, u"X"));
    }
}

// The Wine class comes before the native title, and the frontmost window of a rule wins.
TEST(LinuxRecognition, BricsWineClassBeforeNativeTitle)
{
    FakeWindowSystem windows;
    windows.setShowsLinuxCadWindows(true);
    windows.addTopLevel(u"BricsCAD V24 - [a.dwg]", u"bricscad");
    const WindowId wineFront = windows.addTopLevel(u"Drawing1.dwg", u"bricscad.exe");
    windows.addTopLevel(u"Drawing2.dwg", u"bricscad.exe");
    CadLink link(windows);

    EXPECT_TRUE(link.SendToBrics(u"X"));
    EXPECT_EQ(windows.events(), copyDataDelivery(wineFront, u"X"));
    EXPECT_EQ(link.handles().BricsWnd, wineFront);
}

// An IJCAD under Wine without "Intelli" has no command-line window the desktop lists: its
// characters go to the main window, one per UTF-16 unit, after it was restored and activated.
TEST(LinuxRecognition, WineIjcadTypesIntoTheMainWindow)
{
    FakeWindowSystem windows;
    windows.setShowsLinuxCadWindows(true);
    const WindowId main = windows.addTopLevel(u"IJCAD 2024 - [a.dwg]", u"ijcad.exe");
    windows.setMinimised(main, true);
    CadLink link(windows);
    const std::u16string text = u"(a \"図\")\r";

    EXPECT_TRUE(link.SendToIjcad(text));

    std::vector<WindowEvent> expected = {restoreEvent(main), foregroundEvent(main)};
    for (const char16_t unit : text) {
        expected.push_back(charEvent(main, unit));
    }
    EXPECT_EQ(windows.events(), expected);
    EXPECT_EQ(link.handles().IjcadWnd, main);
}

// A Windows IJCAD found later takes its command-line path again, and a Wine IJCAD that closed
// stays the handle of the last search (which then fails the title read).
TEST(LinuxRecognition, IjcadHandleFollowsTheRuleThatFoundIt)
{
    FakeWindowSystem windows;
    windows.setShowsLinuxCadWindows(true);
    const WindowId wine = windows.addTopLevel(u"IJCAD 2024 - [a.dwg]", u"ijcad.exe");
    CadLink link(windows);
    EXPECT_TRUE(link.SendToIjcad(u"A"));

    windows.destroy(wine);
    EXPECT_FALSE(link.SendToIjcad(u"B"));
    EXPECT_EQ(link.handles().IjcadWnd, wine);

    const WindowId main = windows.addTopLevel(u"IJCAD 2024 - [b.dwg]", u"Afx:0:0");
    // No command-line window inside: the Windows path finds no input field.
    windows.clearEvents();
    EXPECT_FALSE(link.SendToIjcad(u"C"));
    EXPECT_EQ(link.handles().IjcadWnd, main);
    EXPECT_TRUE(windows.events().empty());
}

} // namespace
} // namespace zelkova
