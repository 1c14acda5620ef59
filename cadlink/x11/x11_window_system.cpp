#include "cadlink/x11/x11_window_system.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cadlink/platform_window_system.h"
#include "platform/text/encoding.h"

// clang-format off
// Xlib's macros (None, Bool, Status, KeyPress...) clash with names in Qt's headers, so it comes
// after them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include "cadlink/x11/x11_key_typer.h"
#include "cadlink/x11/x11_ping.h"
// clang-format on

namespace zelkova {

namespace {

using namespace std::chrono_literals;

// How long the window manager may take to restore or activate a window.
constexpr std::chrono::milliseconds WindowManagerTimeout = 5s;

// Room for the first MaxWindowNameLength units of a name in UTF-8, in 32-bit property units.
constexpr long NamePropertyLongs = 1024;

// The most windows a window list property is read with.
constexpr long WindowListLongs = 65536;

// The deepest window tree walked up or down; X trees are shallow, this only bounds a loop.
constexpr int MaxTreeDepth = 64;

Window toXWindow(WindowId window)
{
    return static_cast<Window>(window);
}

WindowId toWindowId(Window window)
{
    return WindowId {static_cast<std::uintptr_t>(window)};
}

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Windows of other programs can vanish at any moment; Xlib's default handler would end this
// program on the error that follows. The previous handler is back when the trap goes.
class XErrorTrap final {
public:
    explicit XErrorTrap(Display* display)
        : m_display(display)
        , m_previous(XSetErrorHandler(ignoreXError))
    {
    }
    ~XErrorTrap()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*);
};

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::u16string latin1ToUtf16(const char* text)
{
    std::u16string result;
    for (const char* p = text; *p != '\0'; ++p) {
        result.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    }
    return result;
}

std::u16string utf8ToUtf16(const char* bytes, std::size_t size)
{
    return decodeText(QByteArrayView(bytes, static_cast<qsizetype>(size)), TextEncoding::Utf8)
        .toStdU16String();
}

// UTF-16 to code points; nothing for a lone surrogate.
std::optional<std::u32string> toCodePoints(std::span<const char16_t> text)
{
    std::u32string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            result.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            return std::nullopt;
        } else {
            result.push_back(unit);
        }
    }
    return result;
}

} // namespace

struct X11WindowSystem::Connection {
    Display* display = nullptr;
    Window root = 0;
    Atom clientListStacking = 0;
    Atom activeWindow = 0;
    Atom netWmName = 0;
    Atom utf8String = 0;
    Atom netWmState = 0;
    Atom netWmStateHidden = 0;
    std::optional<X11KeyTyper> typer;

    explicit Connection(Display* d)
        : display(d)
        , root(DefaultRootWindow(d))
        , clientListStacking(XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False))
        , activeWindow(XInternAtom(d, "_NET_ACTIVE_WINDOW", False))
        , netWmName(XInternAtom(d, "_NET_WM_NAME", False))
        , utf8String(XInternAtom(d, "UTF8_STRING", False))
        , netWmState(XInternAtom(d, "_NET_WM_STATE", False))
        , netWmStateHidden(XInternAtom(d, "_NET_WM_STATE_HIDDEN", False))
    {
        typer.emplace(d);
    }
    ~Connection()
    {
        typer.reset(); // hands its borrowed key codes back while the display is open
        XCloseDisplay(display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The items of a 32-bit property of the given type (at most maxLongs).
    std::vector<unsigned long> longsProperty(Window window, Atom property, Atom type, long maxLongs) const
    {
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long count = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> result;
        if (XGetWindowProperty(display, window, property, 0, maxLongs, False, type, &actualType,
                &actualFormat, &count, &bytesAfter, &data)
                == Success
            && data != nullptr) {
            if (actualType == type && actualFormat == 32) {
                // Xlib hands 32-bit items out as longs.
                const auto* items = reinterpret_cast<const unsigned long*>(data);
                result.assign(items, items + count);
            }
            XFree(data);
        }
        return result;
    }

    // The bytes of an 8-bit property of the given type, and whether it was there.
    std::optional<std::string> bytesProperty(Window window, Atom property, Atom type) const
    {
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long count = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        std::optional<std::string> result;
        if (XGetWindowProperty(display, window, property, 0, NamePropertyLongs, False, type, &actualType,
                &actualFormat, &count, &bytesAfter, &data)
                == Success
            && data != nullptr) {
            if (actualType == type && actualFormat == 8) {
                result.emplace(reinterpret_cast<const char*>(data), count);
            }
            XFree(data);
        }
        return result;
    }

    Window activeWindowNow() const
    {
        const auto active = longsProperty(root, activeWindow, XA_WINDOW, 1);
        return active.empty() ? 0 : active.front();
    }

    bool hidden(Window window) const
    {
        const auto states = longsProperty(window, netWmState, XA_ATOM, 1024);
        return std::find(states.begin(), states.end(), netWmStateHidden) != states.end();
    }

    // The children from the top of the stacking order down, and the parent.
    std::vector<Window> children(Window window, Window* parentOut = nullptr) const
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window* list = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(display, window, &rootReturn, &parent, &list, &count) != 0) {
            result.assign(list, list + count);
            std::reverse(result.begin(), result.end());
        }
        if (list != nullptr) {
            XFree(list);
        }
        if (parentOut != nullptr) {
            *parentOut = parent;
        }
        return result;
    }

    Window parentOf(Window window) const
    {
        Window parent = 0;
        children(window, &parent);
        return parent;
    }

    // The ancestor that is a child of the root (the window manager's frame), or 0.
    Window topAncestor(Window window) const
    {
        for (int depth = 0; window != 0 && depth < MaxTreeDepth; ++depth) {
            const Window parent = parentOf(window);
            if (parent == root) {
                return window;
            }
            window = parent;
        }
        return 0;
    }

    bool isAncestorOrSelf(Window ancestor, Window window) const
    {
        for (int depth = 0; window != 0 && depth < MaxTreeDepth; ++depth) {
            if (window == ancestor) {
                return true;
            }
            window = parentOf(window);
        }
        return false;
    }

    void requestActivation(Window window) const
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = activeWindow;
        event.xclient.format = 32;
        // Source 2 (a pager, acting for the user), so the window manager does not treat the
        // request as focus stealing.
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display);
    }

    Window inputFocus() const
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus;
    }

    // Whether the keyboard focus is in the window's top-level window.
    bool focusInTopLevelOf(Window window) const
    {
        const Window top = topAncestor(window);
        const Window focus = inputFocus();
        return top != 0 && focus > PointerRoot && topAncestor(focus) == top;
    }

    // Gives the keyboard focus to the window once its top-level window holds it: keys then go
    // to the window itself, as a character message would.
    bool takeFocus(Window window) const
    {
        if (!waitUntil([&] { return focusInTopLevelOf(window); }, WindowManagerTimeout)) {
            return false;
        }
        if (!isAncestorOrSelf(window, inputFocus())) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
        }
        return isAncestorOrSelf(window, inputFocus());
    }

    // Types the characters into the window, once it holds the keyboard focus; nothing when a
    // character cannot be typed.
    bool typeText(Window window, const std::u32string& text)
    {
        std::vector<KeyStroke> strokes;
        for (const char32_t ch : text) {
            const auto stroke = keyStrokeFor(ch);
            if (!stroke) {
                return false;
            }
            strokes.push_back(*stroke);
        }
        if (!typer->canType(strokes) || !takeFocus(window)
            || !awaitPingAnswer(display, window, WindowManagerTimeout)) {
            return false;
        }
        return typer->type(strokes, [&] { return awaitPingAnswer(display, window, WindowManagerTimeout); });
    }
};

X11WindowSystem::X11WindowSystem(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        return;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) == False) {
        XCloseDisplay(display);
        return;
    }
    m_x = std::make_unique<Connection>(display);
}

X11WindowSystem::~X11WindowSystem() = default;

bool X11WindowSystem::isConnected() const
{
    return m_x != nullptr;
}

DesktopReach X11WindowSystem::reach() const
{
    return isConnected() ? DesktopReach::Reached : DesktopReach::NoDisplay;
}

WindowId X11WindowSystem::findTopLevelByClass(std::u16string_view className)
{
    WindowId found {};
    enumTopLevelWindows([&](WindowId window) {
        if (this->className(window) != className) {
            return true;
        }
        found = window;
        return false;
    });
    return found;
}

void X11WindowSystem::enumTopLevelWindows(const WindowVisitor& visitor)
{
    if (!m_x) {
        return;
    }
    std::vector<unsigned long> clients;
    {
        XErrorTrap trap(m_x->display);
        clients = m_x->longsProperty(m_x->root, m_x->clientListStacking, XA_WINDOW, WindowListLongs);
    }
    // The list runs from the bottom of the stack to the top.
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        if (!visitor(toWindowId(*it))) {
            return;
        }
    }
}

void X11WindowSystem::enumDescendants(WindowId parent, const WindowVisitor& visitor)
{
    if (!m_x || parent == WindowId {}) {
        return;
    }
    const std::function<bool(Window, int)> visitChildren = [&](Window window, int depth) {
        std::vector<Window> children;
        {
            XErrorTrap trap(m_x->display);
            children = m_x->children(window);
        }
        for (const Window child : children) {
            if (!visitor(toWindowId(child)) || (depth < MaxTreeDepth && !visitChildren(child, depth + 1))) {
                return false;
            }
        }
        return true;
    };
    visitChildren(toXWindow(parent), 0);
}

std::u16string X11WindowSystem::windowText(WindowId window)
{
    if (!m_x) {
        return {};
    }
    XErrorTrap trap(m_x->display);
    if (const auto utf8 = m_x->bytesProperty(toXWindow(window), m_x->netWmName, m_x->utf8String)) {
        return utf8ToUtf16(utf8->data(), utf8->size());
    }
    XTextProperty name {};
    if (XGetWMName(m_x->display, toXWindow(window), &name) == 0 || name.value == nullptr) {
        return {};
    }
    std::u16string result;
    if (name.encoding == XA_STRING) {
        result = latin1ToUtf16(reinterpret_cast<const char*>(name.value));
    } else {
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(m_x->display, &name, &list, &count) >= Success && list != nullptr) {
            if (count > 0 && list[0] != nullptr) {
                result = utf8ToUtf16(list[0], std::char_traits<char>::length(list[0]));
            }
            XFreeStringList(list);
        }
    }
    XFree(name.value);
    return result;
}

std::u16string X11WindowSystem::className(WindowId window)
{
    if (!m_x) {
        return {};
    }
    XErrorTrap trap(m_x->display);
    XClassHint hint {};
    if (XGetClassHint(m_x->display, toXWindow(window), &hint) == 0) {
        return {};
    }
    std::u16string result = hint.res_class != nullptr ? latin1ToUtf16(hint.res_class) : std::u16string();
    XFree(hint.res_name);
    XFree(hint.res_class);
    return result;
}

bool X11WindowSystem::isEnabled(WindowId window)
{
    return isWindow(window);
}

bool X11WindowSystem::isMinimised(WindowId window)
{
    if (!m_x) {
        return false;
    }
    XErrorTrap trap(m_x->display);
    return m_x->hidden(toXWindow(window));
}

void X11WindowSystem::restore(WindowId window)
{
    if (!m_x) {
        return;
    }
    XErrorTrap trap(m_x->display);
    m_x->requestActivation(toXWindow(window));
    waitUntil([&] { return !m_x->hidden(toXWindow(window)); }, WindowManagerTimeout);
}

void X11WindowSystem::bringToForeground(WindowId window)
{
    if (!m_x) {
        return;
    }
    XErrorTrap trap(m_x->display);
    // Asking again for the window that is already active would have the window manager set the
    // focus to it once more, maybe after keys have gone to one of its children.
    if (m_x->activeWindowNow() == toXWindow(window) && m_x->focusInTopLevelOf(toXWindow(window))) {
        return;
    }
    m_x->requestActivation(toXWindow(window));
    waitUntil([&] { return m_x->activeWindowNow() == toXWindow(window); }, WindowManagerTimeout);
}

WindowId X11WindowSystem::firstChild(WindowId window)
{
    if (!m_x || window == WindowId {}) {
        return {};
    }
    XErrorTrap trap(m_x->display);
    const std::vector<Window> children = m_x->children(toXWindow(window));
    return children.empty() ? WindowId {} : toWindowId(children.front());
}

WindowId X11WindowSystem::nextSibling(WindowId window)
{
    if (!m_x || window == WindowId {}) {
        return {};
    }
    XErrorTrap trap(m_x->display);
    const Window parent = m_x->parentOf(toXWindow(window));
    if (parent == 0) {
        return {};
    }
    const std::vector<Window> siblings = m_x->children(parent);
    const auto it = std::find(siblings.begin(), siblings.end(), toXWindow(window));
    return it == siblings.end() || it + 1 == siblings.end() ? WindowId {} : toWindowId(*(it + 1));
}

bool X11WindowSystem::isWindow(WindowId window)
{
    if (!m_x || window == WindowId {}) {
        return false;
    }
    XErrorTrap trap(m_x->display);
    XWindowAttributes attributes {};
    return XGetWindowAttributes(m_x->display, toXWindow(window), &attributes) != 0;
}

bool X11WindowSystem::sendCopyData(WindowId window, std::uintptr_t, std::span<const char16_t> data)
{
    if (!m_x) {
        return false;
    }
    if (!data.empty() && data.back() == u'\0') {
        data = data.first(data.size() - 1);
    }
    const auto text = toCodePoints(data);
    if (!text) {
        return false;
    }
    XErrorTrap trap(m_x->display);
    return m_x->typeText(toXWindow(window), *text);
}

bool X11WindowSystem::sendChar(WindowId window, char16_t ch)
{
    if (!m_x) {
        return false;
    }
    std::u16string units;
    if (ch >= 0xD800 && ch < 0xDC00) {
        m_pendingHighSurrogate = ch;
        return true;
    }
    if (ch >= 0xDC00 && ch < 0xE000 && m_pendingHighSurrogate != 0) {
        units.push_back(m_pendingHighSurrogate);
    }
    m_pendingHighSurrogate = 0;
    units.push_back(ch);
    const auto text = toCodePoints(units);
    if (!text) {
        return false;
    }
    XErrorTrap trap(m_x->display);
    return m_x->typeText(toXWindow(window), *text);
}

void X11WindowSystem::postEmptyMessage(WindowId) { }

std::unique_ptr<WindowSystem> createPlatformWindowSystem()
{
    return std::make_unique<X11WindowSystem>();
}

} // namespace zelkova
