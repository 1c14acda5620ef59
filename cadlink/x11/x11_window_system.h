#pragma once

#include <memory>

#include "cadlink/window_system.h"

namespace zelkova {

// An X11 desktop with an EWMH window manager: the class name is the class part of WM_CLASS, the
// title _NET_WM_NAME (UTF-8) or WM_NAME, the top-level windows those the window manager lists in
// _NET_CLIENT_LIST_STACKING, minimised means _NET_WM_STATE_HIDDEN, and windows are restored and
// activated through _NET_ACTIVE_WINDOW. X has no message that carries text, so a text is typed
// with the XTest extension into the window, once it holds the keyboard focus; characters the
// keyboard map lacks are typed through spare key codes remapped for the purpose. X has no
// disabled windows: every existing window counts as enabled.
class X11WindowSystem final : public WindowSystem {
public:
    // Connects to the X server named displayName (nullptr: the DISPLAY variable). Without a
    // server, or without XTest, the desktop shows no windows.
    explicit X11WindowSystem(const char* displayName = nullptr);
    ~X11WindowSystem() override;

    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    // Whether an X server with XTest was reached.
    bool isConnected() const;

    // NoDisplay when no X server with XTest was reached.
    DesktopReach reach() const override;
    // Windows of Wine programs and native Linux CAD programs are recognised too.
    bool showsLinuxCadWindows() const override { return true; }

    WindowId findTopLevelByClass(std::u16string_view className) override;
    void enumTopLevelWindows(const WindowVisitor& visitor) override;
    void enumDescendants(WindowId parent, const WindowVisitor& visitor) override;
    std::u16string windowText(WindowId window) override;
    std::u16string className(WindowId window) override;
    bool isEnabled(WindowId window) override;
    bool isMinimised(WindowId window) override;
    void restore(WindowId window) override;
    void bringToForeground(WindowId window) override;
    WindowId firstChild(WindowId window) override;
    WindowId nextSibling(WindowId window) override;
    bool isWindow(WindowId window) override;
    // Types the text (without its terminator); dwData is not used. False when the window does not
    // hold the keyboard focus or a character cannot be typed; then nothing is typed.
    bool sendCopyData(WindowId window, std::uintptr_t dwData, std::span<const char16_t> data) override;
    // Types one character; a high surrogate waits for the low one that follows it.
    bool sendChar(WindowId window, char16_t ch) override;
    // Nothing to do: typed keys need no wake-up.
    void postEmptyMessage(WindowId window) override;

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
    char16_t m_pendingHighSurrogate = 0;
};

} // namespace zelkova
