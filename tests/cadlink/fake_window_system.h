#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cadlink/window_system.h"

namespace zelkova::test {

// One thing the link did to a window, in the order it happened.
struct WindowEvent {
    enum class Kind {
        Restore,
        Foreground,
        CopyData,
        Char,
        EmptyMessage,
    };
    Kind kind = Kind::Restore;
    WindowId window {};
    std::uintptr_t dwData = 0; ///< CopyData only
    std::u16string data; ///< CopyData: the bytes sent, terminator included; Char: the character

    bool operator==(const WindowEvent&) const = default;
};

void PrintTo(const WindowEvent& event, std::ostream* os);

WindowEvent restoreEvent(WindowId window);
WindowEvent foregroundEvent(WindowId window);
WindowEvent copyDataEvent(WindowId window, std::u16string_view textWithTerminator);
WindowEvent charEvent(WindowId window, char16_t ch);
WindowEvent emptyMessageEvent(WindowId window);

// A desktop of made-up windows that records what is delivered to them. Top-level windows are in
// front-to-back order of creation; children are in order of creation, the first at the top.
class FakeWindowSystem final : public WindowSystem {
public:
    WindowId addTopLevel(std::u16string title, std::u16string className);
    WindowId addChild(WindowId parent, std::u16string title, std::u16string className);
    void setTitle(WindowId window, std::u16string title);
    void setEnabled(WindowId window, bool enabled);
    void setMinimised(WindowId window, bool minimised);
    // A window whose program hangs: messages sent to it are not answered.
    void setAnswering(WindowId window, bool answering);
    // Closes the window and its descendants; the id then names no window.
    void destroy(WindowId window);

    // Shows the CAD programs as a Linux desktop would (off by default, as on Windows).
    void setShowsLinuxCadWindows(bool shows) { m_showsLinuxCadWindows = shows; }
    void setReach(DesktopReach reach) { m_reach = reach; }

    const std::vector<WindowEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

    DesktopReach reach() const override { return m_reach; }
    bool showsLinuxCadWindows() const override { return m_showsLinuxCadWindows; }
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
    bool sendCopyData(WindowId window, std::uintptr_t dwData, std::span<const char16_t> data) override;
    bool sendChar(WindowId window, char16_t ch) override;
    void postEmptyMessage(WindowId window) override;

private:
    struct Window {
        std::u16string title;
        std::u16string className;
        WindowId parent {};
        std::vector<WindowId> children;
        bool alive = true;
        bool enabled = true;
        bool minimised = false;
        bool answering = true;
    };

    Window* find(WindowId window);
    WindowId add(WindowId parent, std::u16string title, std::u16string className);
    bool visitDescendants(const Window& parent, const WindowVisitor& visitor);

    std::vector<Window> m_windows; // WindowId n is m_windows[n - 1]
    std::vector<WindowId> m_topLevel;
    std::vector<WindowEvent> m_events;
    bool m_showsLinuxCadWindows = false;
    DesktopReach m_reach = DesktopReach::Reached;
};

} // namespace zelkova::test
