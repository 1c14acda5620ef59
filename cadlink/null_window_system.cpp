#include "cadlink/platform_window_system.h"

namespace zelkova {

namespace {

// A desktop without windows, for builds made without a window-system back end.
class NullWindowSystem final : public WindowSystem {
public:
    DesktopReach reach() const override { return DesktopReach::NotBuilt; }
    WindowId findTopLevelByClass(std::u16string_view) override { return {}; }
    void enumTopLevelWindows(const WindowVisitor&) override { }
    void enumDescendants(WindowId, const WindowVisitor&) override { }
    std::u16string windowText(WindowId) override { return {}; }
    std::u16string className(WindowId) override { return {}; }
    bool isEnabled(WindowId) override { return false; }
    bool isMinimised(WindowId) override { return false; }
    void restore(WindowId) override { }
    void bringToForeground(WindowId) override { }
    WindowId firstChild(WindowId) override { return {}; }
    WindowId nextSibling(WindowId) override { return {}; }
    bool isWindow(WindowId) override { return false; }
    bool sendCopyData(WindowId, std::uintptr_t, std::span<const char16_t>) override { return false; }
    bool sendChar(WindowId, char16_t) override { return false; }
    void postEmptyMessage(WindowId) override { }
};

} // namespace

std::unique_ptr<WindowSystem> createPlatformWindowSystem()
{
    return std::make_unique<NullWindowSystem>();
}

} // namespace zelkova
