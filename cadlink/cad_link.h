#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cadlink/linux_cad_window_rules.h"
#include "cadlink/window_system.h"

// Finding the main window of a running AutoCAD, BricsCAD or IJCAD and delivering command-line
// text to it as if the user had typed it (cadCtrl2023).
namespace zelkova {

// The windows found by the last search of each kind; WindowId {} when none was found.
struct CadWindowHandles {
    WindowId AcadWnd {}; ///< main window of an AutoCAD-family program
    WindowId BricsWnd {}; ///< main window of BricsCAD
    WindowId IjcadWnd {}; ///< main window of IJCAD
    WindowId IjcadCmdWnd {}; ///< command-line window inside IJCAD's main window
};

// What became of one copy-data delivery.
enum class CadTextDelivery {
    Delivered, ///< the window took the text
    WindowDisabled, ///< the window takes no input; nothing was sent
    NoAnswer, ///< the message could not be delivered or the program did not answer in time
};

// One link to the CAD programs of a desktop. Every delivery searches the windows again, so a CAD
// program started or closed between two deliveries is noticed; only the IJCAD handles can hold a
// window from an earlier search. Where the window system may show the programs as a Linux desktop
// does (showsLinuxCadWindows), a program that the Windows rules do not find is looked for by the
// rules of linux_cad_window_rules.h; text for such a window is typed into the window itself.
class CadLink final {
public:
    // The link searches and delivers through windowSystem, which must outlive it.
    explicit CadLink(WindowSystem& windowSystem);

    // Delivers text to an AutoCAD-family main window (a carriage return in it is the Enter key,
    // U+0003 and U+001B cancel a running command). True when such a window was found, also when
    // it was disabled and got nothing; false when none was found or the program did not answer
    // within CadAnswerTimeout.
    bool SendToAcad(std::u16string_view Text);

    // The same for BricsCAD.
    bool SendToBrics(std::u16string_view Text);

    // The same for IJCAD: the "Intelli" edition gets the text as a copy-data message, the others
    // one character message per UTF-16 unit in the input field of the command-line window.
    // False also when the found window's title reads as empty or the input field is not a window.
    bool SendToIjcad(std::u16string_view Text);

    // The windows of the last searches.
    const CadWindowHandles& handles() const { return m_handles; }

private:
    using WindowNameRule = std::function<bool(std::u16string_view title, std::u16string_view className)>;

    // An enumeration callback that stores the first window passing the rule in handle and stops.
    WindowVisitor storeFirstMatch(WindowNameRule matches, WindowId& handle);
    WindowId FindAcadWindow();
    WindowId FindAcadByEnum();
    WindowId FindBricsWindow();
    WindowId FindIjcadWindow();
    // The program's main window by the Linux rules, when the window system may show it so.
    WindowId findLinuxCadWindow(CadProgram program);
    void FindIjcadCommandLine();
    WindowId ijcadInputField();
    void restoreAndActivate(WindowId window);
    // Restores and activates a found main window and delivers the text as copy data; false when
    // no window was found or it did not answer.
    bool deliverToMainWindow(WindowId window, std::u16string_view Text);
    CadTextDelivery SendCadText(WindowId Wnd, std::u16string_view Text);
    // Activates the main window and sends one character message per UTF-16 unit to target.
    bool typeCharacters(WindowId mainWindow, WindowId target, std::u16string_view Text);

    // Cut to the length the window system's name buffer holds.
    std::u16string readWindowText(WindowId window);
    std::u16string readClassName(WindowId window);

    WindowSystem& m_windows;
    CadWindowHandles m_handles;
    // IjcadWnd was found by a Linux rule: its command line is no window of the window system's,
    // so characters go to the main window.
    bool m_ijcadFoundByLinuxRule = false;
};

} // namespace zelkova
