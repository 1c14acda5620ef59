#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// What the CAD link needs of the desktop's window system: finding other programs' windows,
// reading their titles and class names, and handing them text. One back end per platform
// (Win32, X11) implements it; the tests use a fake.
namespace zelkova {

// A window of any program on the desktop; WindowId {} is no window.
enum class WindowId : std::uintptr_t {};

// Titles and class names are read through a buffer of 256 UTF-16 units, so at most this many
// units of them count.
inline constexpr std::size_t MaxWindowNameLength = 255;

// How long a delivery waits for the receiving program to take one message before it gives up.
inline constexpr std::chrono::milliseconds CadAnswerTimeout {5000};

// Whether a window system reaches the desktop's other programs.
enum class DesktopReach {
    Reached, ///< the desktop's windows are listed and take text
    NotBuilt, ///< the program was built without a back end for this platform's window system
    NoDisplay, ///< the back end reached no display it can type into (on X11: none, or no XTest)
};

// Called once per window of an enumeration; returns true to go on, false to stop.
using WindowVisitor = std::function<bool(WindowId)>;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Whether other programs' windows can be reached at all; when not, none are listed.
    virtual DesktopReach reach() const { return DesktopReach::Reached; }

    // Whether the CAD programs may also show under the names they have on a Linux desktop: the
    // windows of Windows programs run under Wine are classed by the executable's name, and
    // native Linux builds have classes of their own.
    virtual bool showsLinuxCadWindows() const { return false; }

    // The top-level window whose class name is exactly className, or no window.
    virtual WindowId findTopLevelByClass(std::u16string_view className) = 0;

    // Visits the top-level windows from front to back until the visitor returns false.
    virtual void enumTopLevelWindows(const WindowVisitor& visitor) = 0;

    // Visits every descendant of parent (children, their children and so on; a window before
    // its own children) until the visitor returns false.
    virtual void enumDescendants(WindowId parent, const WindowVisitor& visitor) = 0;

    // The window's title, empty for no title or a window that is gone; may be longer than
    // MaxWindowNameLength (the caller cuts it).
    virtual std::u16string windowText(WindowId window) = 0;

    // The window's class name, empty for a window that is gone; the caller cuts it as a title.
    virtual std::u16string className(WindowId window) = 0;

    // Whether the window takes input (false for a disabled window, e.g. behind a modal dialog).
    virtual bool isEnabled(WindowId window) = 0;

    // Whether the window is minimised.
    virtual bool isMinimised(WindowId window) = 0;

    // Restores a minimised window to its former size and place.
    virtual void restore(WindowId window) = 0;

    // Brings the window to the foreground and gives it the keyboard.
    virtual void bringToForeground(WindowId window) = 0;

    // The window's child at the top of its children's order, or no window.
    virtual WindowId firstChild(WindowId window) = 0;

    // The sibling just below the window in its parent's order, or no window.
    virtual WindowId nextSibling(WindowId window) = 0;

    // Whether the id names an existing window.
    virtual bool isWindow(WindowId window) = 0;

    // Sends data as a copy-data message (tag dwData, the bytes of data, terminator included) and
    // waits for the window to take it; false when it could not be delivered or the program did
    // not answer within CadAnswerTimeout.
    virtual bool sendCopyData(WindowId window, std::uintptr_t dwData, std::span<const char16_t> data) = 0;

    // Sends one character message and waits for the window to take it; false as sendCopyData.
    virtual bool sendChar(WindowId window, char16_t ch) = 0;

    // Posts an empty message to the window without waiting, which wakes its message loop.
    virtual void postEmptyMessage(WindowId window) = 0;
};

} // namespace zelkova
