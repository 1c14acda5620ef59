#include "cadlink/x11/x11_ping.h"

#include <algorithm>
#include <thread>

// clang-format off
#include <X11/Xatom.h>
// clang-format on

namespace zelkova {

namespace {

bool takesPings(Display* display, Window window, Atom ping)
{
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, window, &protocols, &count) == 0 || protocols == nullptr) {
        return false;
    }
    const bool found = std::find(protocols, protocols + count, ping) != protocols + count;
    XFree(protocols);
    return found;
}

} // namespace

bool awaitPingAnswer(Display* display, Window window, std::chrono::milliseconds timeout)
{
    const Atom protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    if (!takesPings(display, window, ping)) {
        return true;
    }
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, to the clients that listen for its children's changes.
    XWindowAttributes rootAttributes {};
    XGetWindowAttributes(display, root, &rootAttributes);
    XSelectInput(display, root, rootAttributes.your_event_mask | SubstructureNotifyMask);

    // A stamp of our own, so that the answer to a ping of the window manager is not taken for it.
    static long stamp = 0;
    stamp = stamp % 0x7FFFFFFF + 1;
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocolsAtom;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = stamp;
    request.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &request);
    XFlush(display);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent event {};
        XNextEvent(display, &event);
        answered = event.type == ClientMessage && event.xclient.message_type == protocolsAtom
            && event.xclient.format == 32 && static_cast<Atom>(event.xclient.data.l[0]) == ping
            && event.xclient.data.l[1] == stamp && static_cast<Window>(event.xclient.data.l[2]) == window;
    }
    XSelectInput(display, root, rootAttributes.your_event_mask);
    XSync(display, True);
    return answered;
}

} // namespace zelkova
