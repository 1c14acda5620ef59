// A stand-in for a CAD program on an X11 desktop: shows a top-level window with a given WM_CLASS
// class and title and writes every character typed into it to a log file, one line each,
// flushed at once.
//
// fake_cad_x11 LOG CLASS TITLE [--minimised] [--command-line]
//   --minimised     the window starts minimised
//   --command-line  IJCAD's command-line window inside the main window: a window titled
//                   "コマンド ライン" whose second child's first child is the input field
//
// Log lines (windows named by role: main, dock, cmdline, history, history-edit, prompt, field,
// field-next):
//   ready
//   char ROLE CODEPOINT           a character (Return 13, Escape 27, Control with a letter 1-26)
//   key ROLE KEYSYM               a key that gives no character (in hexadecimal)
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

Display* display = nullptr;
FILE* logFile = nullptr;
std::map<Window, std::string> roles;

void setTitleAndClass(Window window, const char* title, const char* className)
{
    XClassHint hint {};
    std::string name = "fakecad";
    std::string cls = className;
    hint.res_name = name.data();
    hint.res_class = cls.data();
    XSetClassHint(display, window, &hint);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
    // WM_NAME as well, for a window manager that reads no _NET_WM_NAME (Latin-1 only).
    XStoreName(display, window, title);
}

Window createChild(Window parent, const char* title, const char* role)
{
    const Window child = XCreateSimpleWindow(display, parent, 0, 0, 100, 20, 0, 0, 0);
    setTitleAndClass(child, title, "Afx:00400000:0:00010005:00000000:00000000");
    XSelectInput(display, child, KeyPressMask);
    XMapWindow(display, child);
    roles[child] = role;
    return child;
}

// Puts two children in a fixed order, the first at the top.
void orderChildren(Window first, Window second)
{
    Window order[2] = {first, second};
    XRestackWindows(display, order, 2);
}

void buildCommandLine(Window main)
{
    const Window dock = createChild(main, "Dock", "dock");
    const Window cmdLine = createChild(dock, "コマンド ライン", "cmdline");
    const Window history = createChild(cmdLine, "", "history");
    createChild(history, "", "history-edit");
    const Window prompt = createChild(cmdLine, "", "prompt");
    const Window field = createChild(prompt, "", "field");
    const Window fieldNext = createChild(prompt, "", "field-next");
    orderChildren(history, prompt);
    orderChildren(field, fieldNext);
}

// The character a key press gives, 0 when none.
unsigned long characterOf(KeySym keysym, unsigned state)
{
    switch (keysym) {
    case XK_Return:
        return 13;
    case XK_Escape:
        return 27;
    case XK_Tab:
        return 9;
    case XK_BackSpace:
        return 8;
    default:
        break;
    }
    if ((state & ControlMask) != 0
        && ((keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_A && keysym <= XK_Z))) {
        return keysym & 0x1F;
    }
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
        return keysym;
    }
    if ((keysym & 0xFF000000) == 0x01000000) {
        return keysym & 0x00FFFFFF;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: fake_cad_x11 LOG CLASS TITLE [--minimised] [--command-line]\n");
        return 2;
    }
    bool minimised = false;
    bool commandLine = false;
    for (int i = 4; i < argc; ++i) {
        minimised = minimised || std::strcmp(argv[i], "--minimised") == 0;
        commandLine = commandLine || std::strcmp(argv[i], "--command-line") == 0;
    }
    // Keys are read through the core keyboard map, which XRefreshKeyboardMapping below keeps
    // current: Xlib's XKB key lookup now and then kept a stale map after another program had
    // mapped a spare key code (seen under Xvfb), and lost the characters typed through it.
    XkbIgnoreExtension(True);
    display = XOpenDisplay(nullptr);
    logFile = std::fopen(argv[1], "a");
    if (display == nullptr || logFile == nullptr) {
        std::fprintf(stderr, "fake_cad_x11: no display or no log file\n");
        return 1;
    }
    const Window main = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 400, 300, 0, 0, 0);
    setTitleAndClass(main, argv[3], argv[2]);
    XWMHints hints {};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = minimised ? IconicState : NormalState;
    XSetWMHints(display, main, &hints);
    XSelectInput(display, main, KeyPressMask);
    roles[main] = "main";
    if (commandLine) {
        buildCommandLine(main);
    }
    XMapWindow(display, main);
    XSync(display, False);
    std::fprintf(logFile, "ready\n");
    std::fflush(logFile);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
            // Keys typed through a remapped key code must be looked up in the new map.
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == KeyPress) {
            KeySym keysym = NoSymbol;
            char buffer[16];
            XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
            if (IsModifierKey(keysym)) {
                continue;
            }
            const std::string& role = roles[event.xkey.window];
            if (const unsigned long ch = characterOf(keysym, event.xkey.state)) {
                std::fprintf(logFile, "char %s %lu\n", role.c_str(), ch);
            } else {
                std::fprintf(logFile, "key %s %lx\n", role.c_str(), keysym);
            }
            std::fflush(logFile);
        }
    }
}
