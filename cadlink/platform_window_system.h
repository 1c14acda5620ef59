#pragma once

#include <memory>

#include "cadlink/window_system.h"

namespace zelkova {

// The window system of the desktop this program runs on: user32 on Windows, the X server named by
// DISPLAY on Linux, or, where the build has no back end or no display can be reached, one that
// shows no windows (so every CAD program counts as not running).
std::unique_ptr<WindowSystem> createPlatformWindowSystem();

} // namespace zelkova
