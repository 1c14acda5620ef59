/*
 * Finds the main window of a running AutoCAD-family program, BricsCAD or IJCAD through the
 * WindowSystem and sends it command-line text. Each SendTo method first searches by the Windows
 * rules: a class-name lookup, or a walk over the top-level windows with a name rule. When those
 * find nothing and the window system may show Linux windows, it tries the Linux rules. It then
 * restores and activates the window and sends the text as copy data. IJCAD editions that take no
 * copy data get one character message per UTF-16 unit instead. The found windows are kept in
 * m_handles, which storeFirstMatch's visitors write into.
 */
#include "cadlink/cad_link.h"

#include <vector>

#include "cadlink/cad_window_rules.h"

namespace zelkova {

namespace {

// The tag by which the CAD programs take a copy-data message as command-line input.
constexpr std::uintptr_t CommandLineCopyDataTag = 1;

// Names longer than MaxWindowNameLength are cut, so the rules compare only as much as the name
// buffer holds; shorter names come back unchanged.
std::u16string cutToNameLength(std::u16string name)
{
    if (name.size() > MaxWindowNameLength) {
        name.resize(MaxWindowNameLength);
    }
    return name;
}

} // namespace

CadLink::CadLink(WindowSystem& windowSystem)
    : m_windows(windowSystem)
{
}

std::u16string CadLink::readWindowText(WindowId window)
{
    return cutToNameLength(m_windows.windowText(window));
}

std::u16string CadLink::readClassName(WindowId window)
{
    return cutToNameLength(m_windows.className(window));
}

WindowId CadLink::FindAcadWindow()
{
    m_handles.AcadWnd = m_windows.findTopLevelByClass(AcadMainWindowClass);
    // The failed lookup has just set AcadWnd to {}, and the walk writes only on a match, so
    // AcadWnd stays {} when nothing matches.
    if (m_handles.AcadWnd == WindowId {}) {
        return FindAcadByEnum();
    }
    return m_handles.AcadWnd;
}

WindowVisitor CadLink::storeFirstMatch(WindowNameRule matches, WindowId& handle)
{
    // The visitor holds handle by reference, so the referenced handle must outlive the walk; true
    // goes on to the next window, false stops at the first match.
    return [this, matches, &handle](WindowId window) {
        if (!matches(readWindowText(window), readClassName(window))) {
            return true;
        }
        handle = window;
        return false;
    };
}

WindowId CadLink::FindAcadByEnum()
{
    const WindowVisitor EnumAcadProc = storeFirstMatch(isAcadFamilyWindow, m_handles.AcadWnd);
    m_windows.enumTopLevelWindows(EnumAcadProc);
    return m_handles.AcadWnd;
}

WindowId CadLink::FindBricsWindow()
{
    m_handles.BricsWnd = m_windows.findTopLevelByClass(BricsMainWindowClass);
    return m_handles.BricsWnd;
}

WindowId CadLink::FindIjcadWindow()
{
    // IjcadWnd is deliberately not cleared: when nothing matches, the window of an earlier search
    // is tried again (and fails the title read once it is gone).
    WindowId found {};
    const WindowVisitor EnumIjcadProc = storeFirstMatch(isIjcadMainWindow, found);
    m_windows.enumTopLevelWindows(EnumIjcadProc);
    // A Windows-rule match wins over a Linux-rule one, and the flag records which rule found the
    // window; when neither matches, both stay as an earlier search left them.
    if (found != WindowId {}) {
        m_handles.IjcadWnd = found;
        m_ijcadFoundByLinuxRule = false;
    } else if (const WindowId onLinux = findLinuxCadWindow(CadProgram::Ijcad); onLinux != WindowId {}) {
        m_handles.IjcadWnd = onLinux;
        m_ijcadFoundByLinuxRule = true;
    }
    return m_handles.IjcadWnd;
}

WindowId CadLink::findLinuxCadWindow(CadProgram program)
{
    WindowId found {};
    if (!m_windows.showsLinuxCadWindows()) {
        return found;
    }
    m_windows.enumTopLevelWindows(storeFirstMatch(
        [program](std::u16string_view title, std::u16string_view className) {
            return isWineCadWindow(program, title, className);
        },
        found));
    // Only for BricsCAD is a native Linux window tried, after the Wine rule has found nothing.
    if (found == WindowId {} && program == CadProgram::Brics) {
        m_windows.enumTopLevelWindows(storeFirstMatch(isNativeBricsWindow, found));
    }
    return found;
}

void CadLink::FindIjcadCommandLine()
{
    // Like IjcadWnd, IjcadCmdWnd keeps the window of an earlier search when nothing matches.
    const WindowVisitor EnumIjcadCmdLineProc
        = storeFirstMatch(isIjcadCommandLineWindow, m_handles.IjcadCmdWnd);
    // SendToIjcad calls this only after it has found a main window with a non-empty title.
    m_windows.enumDescendants(m_handles.IjcadWnd, EnumIjcadCmdLineProc);
}

WindowId CadLink::ijcadInputField()
{
    // The input field sits at a fixed place below the command-line window: the first child's
    // next sibling's first child.
    WindowId window = m_handles.IjcadCmdWnd;
    // Each step runs only on a found window, so the first missing link makes the result {}.
    if (window != WindowId {}) {
        window = m_windows.firstChild(window);
    }
    if (window != WindowId {}) {
        window = m_windows.nextSibling(window);
    }
    if (window != WindowId {}) {
        window = m_windows.firstChild(window);
    }
    return window;
}

void CadLink::restoreAndActivate(WindowId window)
{
    if (m_windows.isMinimised(window)) {
        m_windows.restore(window);
    }
    m_windows.bringToForeground(window);
}

CadTextDelivery CadLink::SendCadText(WindowId Wnd, std::u16string_view Text)
{
    if (!m_windows.isEnabled(Wnd)) {
        return CadTextDelivery::WindowDisabled;
    }
    // The text and its terminator, however long the text: a long folder path must not be cut.
    std::vector<char16_t> buffer(Text.begin(), Text.end());
    buffer.push_back(u'\0');
    const bool answered = m_windows.sendCopyData(Wnd, CommandLineCopyDataTag, buffer);
    m_windows.postEmptyMessage(Wnd);
    // A disabled window gets nothing, yet deliverToMainWindow counts WindowDisabled as success,
    // because only NoAnswer gives false.
    return answered ? CadTextDelivery::Delivered : CadTextDelivery::NoAnswer;
}

bool CadLink::deliverToMainWindow(WindowId window, std::u16string_view Text)
{
    if (window == WindowId {}) {
        return false;
    }
    restoreAndActivate(window);
    return SendCadText(window, Text) != CadTextDelivery::NoAnswer;
}

bool CadLink::typeCharacters(WindowId mainWindow, WindowId target, std::u16string_view Text)
{
    restoreAndActivate(mainWindow);
    for (const char16_t unit : Text) {
        // This stops at the first failed character message, and the characters already sent stay
        // typed.
        if (!m_windows.sendChar(target, unit)) {
            return false;
        }
    }
    return true;
}

bool CadLink::SendToAcad(std::u16string_view Text)
{
    if (FindAcadWindow() == WindowId {}) {
        // The Linux rules' result replaces AcadWnd even when it is {}.
        m_handles.AcadWnd = findLinuxCadWindow(CadProgram::Acad);
    }
    return deliverToMainWindow(m_handles.AcadWnd, Text);
}

bool CadLink::SendToBrics(std::u16string_view Text)
{
    if (FindBricsWindow() == WindowId {}) {
        m_handles.BricsWnd = findLinuxCadWindow(CadProgram::Brics);
    }
    return deliverToMainWindow(m_handles.BricsWnd, Text);
}

bool CadLink::SendToIjcad(std::u16string_view Text)
{
    const WindowId window = FindIjcadWindow();
    if (window == WindowId {}) {
        return false;
    }
    const std::u16string title = readWindowText(window);
    // An empty title also rejects a window kept from an earlier search that has since closed.
    if (title.empty()) {
        return false;
    }
    if (ijcadTakesCopyData(title)) {
        return deliverToMainWindow(window, Text);
    }
    if (m_ijcadFoundByLinuxRule) {
        return typeCharacters(window, window, Text);
    }
    FindIjcadCommandLine();
    const WindowId inputField = ijcadInputField();
    // IjcadCmdWnd may come from an earlier search, so the field must still be a window before any
    // character goes to it.
    if (inputField == WindowId {} || !m_windows.isWindow(inputField)) {
        return false;
    }
    return typeCharacters(window, inputField, Text);
}

} // namespace zelkova
