#pragma once

#include "cadlink/window_system.h"

namespace zelkova {

// The Windows desktop through user32: window search by class and enumeration, titles and class
// names read through a 256-unit buffer, and delivery by WM_COPYDATA and WM_CHAR sent with a
// time limit.
class Win32WindowSystem final : public WindowSystem {
public:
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
};

} // namespace zelkova
