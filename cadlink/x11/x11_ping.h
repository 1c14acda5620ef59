#pragma once

#include <chrono>

// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace zelkova {

// Waits until the program that owns a top-level window has handled every event the X server sent
// it so far, by the EWMH ping: the program answers a _NET_WM_PING message in order with its
// other events, so once the answer is back, the focus it was given has been taken and keys typed
// next reach it. Programs under Wine drop keys typed before they took the focus.
// True when the answer came, or the window does not take pings (nothing to wait for); false when
// the program did not answer within timeout. The connection's event queue is used and emptied.
bool awaitPingAnswer(Display* display, Window window, std::chrono::milliseconds timeout);

} // namespace zelkova
