#include "cadlink/x11/x11_key_typer.h"

#include <algorithm>
#include <thread>
#include <utility>

// clang-format off
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
// clang-format on

namespace zelkova {

namespace {

using namespace std::chrono_literals;

// A borrowed key code is mapped to another character no sooner than this after keys were typed
// through it, so that the receiving program can look those keys up first.
constexpr auto RemapSettleTime = 100ms;

} // namespace

std::optional<KeyStroke> keyStrokeFor(char32_t ch)
{
    switch (ch) {
    case U'\r':
        return KeyStroke {XK_Return, false};
    case U'\t':
        return KeyStroke {XK_Tab, false};
    case U'\b':
        return KeyStroke {XK_BackSpace, false};
    case U'\x1b':
        return KeyStroke {XK_Escape, false};
    default:
        break;
    }
    if (ch >= 1 && ch <= 26) {
        return KeyStroke {XK_a + (ch - 1), true};
    }
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || (ch >= 0xD800 && ch < 0xE000) || ch > 0x10FFFF) {
        return std::nullopt;
    }
    if (ch < 0x100) {
        return KeyStroke {ch, false};
    }
    return KeyStroke {0x01000000 | ch, false};
}

// The core keyboard map: which key code gives which keysym, unshifted or with Shift.
class X11KeyTyper::KeyboardMap final {
public:
    explicit KeyboardMap(Display* display)
    {
        XDisplayKeycodes(display, &m_minKeycode, &m_maxKeycode);
        KeySym* syms = XGetKeyboardMapping(
            display, static_cast<KeyCode>(m_minKeycode), m_maxKeycode - m_minKeycode + 1, &m_symsPerKeycode);
        if (syms != nullptr) {
            m_syms.assign(
                syms, syms + std::size_t(m_maxKeycode - m_minKeycode + 1) * std::size_t(m_symsPerKeycode));
            XFree(syms);
        }
    }

    // The lowest key code that gives the keysym, unshifted or with Shift. The main keys have the
    // low codes; a character that also sits alone on an extra key high up ("(" on the keypad's
    // parenthesis keys) is typed on the main key, since programs under Wine, which know a key by
    // its place on a PC keyboard, drop the extra key's press.
    std::optional<Key> find(KeySym keysym) const
    {
        for (int code = m_minKeycode; code <= m_maxKeycode; ++code) {
            for (const bool shift : {false, true}) {
                if (symAt(code, shift) == keysym) {
                    return Key {static_cast<KeyCode>(code), shift};
                }
            }
        }
        return std::nullopt;
    }

    // The keysym a key code gives without modifiers.
    KeySym keysymOf(KeyCode code) const { return symAt(code, false); }

    // Key codes with no keysym at all, free to be borrowed.
    std::vector<KeyCode> spareKeycodes() const
    {
        std::vector<KeyCode> spares;
        for (int code = m_minKeycode; code <= m_maxKeycode; ++code) {
            const auto first = m_syms.begin() + std::ptrdiff_t(code - m_minKeycode) * m_symsPerKeycode;
            if (m_symsPerKeycode > 0
                && std::all_of(first, first + m_symsPerKeycode, [](KeySym s) { return s == NoSymbol; })) {
                spares.push_back(static_cast<KeyCode>(code));
            }
        }
        return spares;
    }

private:
    KeySym symAt(int code, bool shift) const
    {
        if (m_symsPerKeycode < 2 || m_syms.empty()) {
            return NoSymbol;
        }
        const std::size_t index = std::size_t(code - m_minKeycode) * std::size_t(m_symsPerKeycode);
        const KeySym plain = m_syms[index];
        const KeySym shifted = m_syms[index + 1];
        if (!shift) {
            return plain;
        }
        if (shifted != NoSymbol) {
            return shifted;
        }
        // A key that lists only a lower-case letter gives the upper-case one with Shift.
        KeySym lower = NoSymbol;
        KeySym upper = NoSymbol;
        XConvertCase(plain, &lower, &upper);
        return upper != plain ? upper : NoSymbol;
    }

    int m_minKeycode = 0;
    int m_maxKeycode = -1;
    int m_symsPerKeycode = 0;
    std::vector<KeySym> m_syms;
};

X11KeyTyper::X11KeyTyper(Display* display)
    : m_display(display)
{
}

X11KeyTyper::~X11KeyTyper()
{
    returnBorrowedKeys();
}

bool X11KeyTyper::canType(std::span<const KeyStroke> strokes) const
{
    const KeyboardMap keyboard(m_display);
    const bool canBorrow = !keyboard.spareKeycodes().empty() || !m_borrowedKeys.empty();
    const auto shiftKey = keyboard.find(XK_Shift_L);
    const auto controlKey = keyboard.find(XK_Control_L);
    return std::all_of(strokes.begin(), strokes.end(), [&](const KeyStroke& stroke) {
        const auto key = keyboard.find(stroke.keysym);
        return (key || canBorrow) && !(key && key->shift && !shiftKey) && !(stroke.control && !controlKey);
    });
}

bool X11KeyTyper::type(std::span<const KeyStroke> strokes, const std::function<bool()>& readMapChange)
{
    const KeyboardMap keyboard(m_display);
    const Key shiftKey = keyboard.find(XK_Shift_L).value_or(Key {});
    const Key controlKey = keyboard.find(XK_Control_L).value_or(Key {});
    for (std::size_t done = 0; done < strokes.size();) {
        const std::span<const KeyStroke> rest = strokes.subspan(done);
        std::size_t batchLength = 0;
        bool remapped = false;
        const std::map<KeySym, Key> keys = mapBatch(rest, batchLength, remapped);
        if (batchLength == 0) {
            return false;
        }
        // The program reads the new keyboard map before the keys typed through it: a program
        // under Wine that gets a key code before it has read the code's new map drops it.
        if (remapped && !readMapChange()) {
            return false;
        }
        for (const KeyStroke& stroke : rest.first(batchLength)) {
            typeKey(keys.at(stroke.keysym), stroke.control, shiftKey, controlKey);
        }
        XSync(m_display, False);
        m_lastTyped = std::chrono::steady_clock::now();
        done += batchLength;
    }
    return true;
}

void X11KeyTyper::pressKey(KeyCode code, bool down) const
{
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
}

void X11KeyTyper::typeKey(Key key, bool control, Key shiftKey, Key controlKey) const
{
    if (control) {
        pressKey(controlKey.code, true);
    }
    if (key.shift) {
        pressKey(shiftKey.code, true);
    }
    pressKey(key.code, true);
    pressKey(key.code, false);
    if (key.shift) {
        pressKey(shiftKey.code, false);
    }
    if (control) {
        pressKey(controlKey.code, false);
    }
}

// The keys for the strokes from the first on, as far as the key codes allow, borrowing key codes
// for the characters the keyboard lacks; the batch ends before the first stroke that finds no
// key. remapped tells whether key codes were mapped anew.
std::map<KeySym, X11KeyTyper::Key> X11KeyTyper::mapBatch(
    std::span<const KeyStroke> strokes, std::size_t& batchLength, bool& remapped)
{
    const KeyboardMap keyboard(m_display);
    std::erase_if(
        m_borrowedKeys, [&](const auto& entry) { return keyboard.keysymOf(entry.first) != entry.second; });
    std::vector<KeyCode> candidates = keyboard.spareKeycodes();
    for (const auto& entry : m_borrowedKeys) {
        candidates.push_back(entry.first);
    }
    std::map<KeySym, Key> keys;
    std::vector<KeyCode> taken; // borrowed keys this batch types, or maps anew
    std::vector<std::pair<KeyCode, KeySym>> changes;
    const auto isTaken = [&](KeyCode code) {
        return std::find(taken.begin(), taken.end(), code) != taken.end();
    };
    batchLength = 0;
    for (; batchLength < strokes.size(); ++batchLength) {
        const KeySym keysym = strokes[batchLength].keysym;
        if (keys.contains(keysym)) {
            continue;
        }
        const auto found = keyboard.find(keysym);
        if (found && std::none_of(changes.begin(), changes.end(), [&](const auto& c) {
                return c.first == found->code;
            })) {
            keys.emplace(keysym, *found);
            taken.push_back(found->code);
            continue;
        }
        const auto free
            = std::find_if(candidates.begin(), candidates.end(), [&](KeyCode c) { return !isTaken(c); });
        if (free == candidates.end()) {
            break;
        }
        taken.push_back(*free);
        changes.emplace_back(*free, keysym);
        keys.emplace(keysym, Key {*free, false});
    }
    const bool remapsBorrowed = std::any_of(changes.begin(), changes.end(),
        [&](const auto& change) { return m_borrowedKeys.contains(change.first); });
    if (remapsBorrowed) {
        // Keys typed through these key codes a moment ago may not have been read yet.
        std::this_thread::sleep_until(m_lastTyped + RemapSettleTime);
    }
    for (const auto& [code, keysym] : changes) {
        KeySym syms[2] = {keysym, keysym};
        XChangeKeyboardMapping(m_display, code, 2, syms, 1);
        m_borrowedKeys[code] = keysym;
    }
    XSync(m_display, False);
    remapped = !changes.empty();
    return keys;
}

void X11KeyTyper::returnBorrowedKeys()
{
    const KeyboardMap keyboard(m_display);
    for (const auto& [code, keysym] : m_borrowedKeys) {
        if (keyboard.keysymOf(code) == keysym) {
            KeySym none[1] = {NoSymbol};
            XChangeKeyboardMapping(m_display, code, 1, none, 1);
        }
    }
    m_borrowedKeys.clear();
    XSync(m_display, False);
}

} // namespace zelkova
