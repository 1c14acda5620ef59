#include "cadlink/win32/win32_window_system.h"

#include <array>
#include <windows.h>

#include "cadlink/platform_window_system.h"

namespace zelkova {

namespace {

// GetWindowTextW and GetClassNameW read into a buffer of this many units, terminator included.
constexpr int NameBufferUnits = static_cast<int>(MaxWindowNameLength) + 1;

HWND toHwnd(WindowId window)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

WindowId toWindowId(HWND hwnd)
{
    return WindowId {reinterpret_cast<std::uintptr_t>(hwnd)};
}

// wchar_t is the UTF-16 unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

const wchar_t* asWide(const char16_t* text)
{
    return reinterpret_cast<const wchar_t*>(text);
}

BOOL CALLBACK visitWindow(HWND hwnd, LPARAM visitor)
{
    return (*reinterpret_cast<const WindowVisitor*>(visitor))(toWindowId(hwnd)) ? TRUE : FALSE;
}

LPARAM visitorParam(const WindowVisitor& visitor)
{
    return reinterpret_cast<LPARAM>(&visitor);
}

// Sends a message and waits for it to be processed, at most CadAnswerTimeout; a program that
// Windows already counts as hung fails at once.
bool sendWithTimeout(WindowId window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(toHwnd(window), message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
               static_cast<UINT>(CadAnswerTimeout.count()), &result)
        != 0;
}

} // namespace

WindowId Win32WindowSystem::findTopLevelByClass(std::u16string_view className)
{
    const std::u16string name(className);
    return toWindowId(FindWindowW(asWide(name.c_str()), nullptr));
}

void Win32WindowSystem::enumTopLevelWindows(const WindowVisitor& visitor)
{
    EnumWindows(visitWindow, visitorParam(visitor));
}

void Win32WindowSystem::enumDescendants(WindowId parent, const WindowVisitor& visitor)
{
    // EnumChildWindows with no parent would list the top-level windows instead.
    if (parent != WindowId {}) {
        EnumChildWindows(toHwnd(parent), visitWindow, visitorParam(visitor));
    }
}

std::u16string Win32WindowSystem::windowText(WindowId window)
{
    std::array<wchar_t, NameBufferUnits> buffer {};
    const int length = GetWindowTextW(toHwnd(window), buffer.data(), NameBufferUnits);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length > 0 ? length : 0);
}

std::u16string Win32WindowSystem::className(WindowId window)
{
    std::array<wchar_t, NameBufferUnits> buffer {};
    const int length = GetClassNameW(toHwnd(window), buffer.data(), NameBufferUnits);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length > 0 ? length : 0);
}

bool Win32WindowSystem::isEnabled(WindowId window)
{
    return IsWindowEnabled(toHwnd(window)) != 0;
}

bool Win32WindowSystem::isMinimised(WindowId window)
{
    return IsIconic(toHwnd(window)) != 0;
}

void Win32WindowSystem::restore(WindowId window)
{
    OpenIcon(toHwnd(window));
}

void Win32WindowSystem::bringToForeground(WindowId window)
{
    SetForegroundWindow(toHwnd(window));
}

WindowId Win32WindowSystem::firstChild(WindowId window)
{
    return toWindowId(GetWindow(toHwnd(window), GW_CHILD));
}

WindowId Win32WindowSystem::nextSibling(WindowId window)
{
    return toWindowId(GetWindow(toHwnd(window), GW_HWNDNEXT));
}

bool Win32WindowSystem::isWindow(WindowId window)
{
    return IsWindow(toHwnd(window)) != 0;
}

bool Win32WindowSystem::sendCopyData(WindowId window, std::uintptr_t dwData, std::span<const char16_t> data)
{
    COPYDATASTRUCT copyData {};
    copyData.dwData = dwData;
    copyData.cbData = static_cast<DWORD>(data.size_bytes());
    // WM_COPYDATA only reads the data; the pointer is not const in the record.
    copyData.lpData = const_cast<char16_t*>(data.data());
    return sendWithTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copyData));
}

bool Win32WindowSystem::sendChar(WindowId window, char16_t ch)
{
    return sendWithTimeout(window, WM_CHAR, static_cast<WPARAM>(ch), 0);
}

void Win32WindowSystem::postEmptyMessage(WindowId window)
{
    PostMessageW(toHwnd(window), WM_NULL, 0, 0);
}

std::unique_ptr<WindowSystem> createPlatformWindowSystem()
{
    return std::make_unique<Win32WindowSystem>();
}

} // namespace zelkova
