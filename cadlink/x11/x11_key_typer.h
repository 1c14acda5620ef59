#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace zelkova {

// One key to press for a character, with Control held or not.
struct KeyStroke {
    KeySym keysym = NoSymbol;
    bool control = false;
};

// How a character is typed: carriage return, Tab, Backspace and Escape as their keys, the other
// control characters below Space as Control with a letter (U+0003 is Control-C), every other
// character as its keysym (Latin-1 keysyms equal their code points, the rest are Unicode keysyms).
// Nothing for a character no key can give.
std::optional<KeyStroke> keyStrokeFor(char32_t ch);

// Types key strokes with the XTest extension into whatever holds the keyboard focus. Characters
// the keyboard map lacks are typed through key codes borrowed for them: spare key codes mapped
// to the character, handed back when the typer goes.
class X11KeyTyper final {
public:
    explicit X11KeyTyper(Display* display);
    ~X11KeyTyper();

    X11KeyTyper(const X11KeyTyper&) = delete;
    X11KeyTyper& operator=(const X11KeyTyper&) = delete;

    // Whether every stroke can be typed: a key gives its keysym or a key code can be borrowed for
    // it, and Shift and Control are on the keyboard where a stroke needs them.
    bool canType(std::span<const KeyStroke> strokes) const;

    // Types the strokes in batches, as far as the key codes there are to borrow allow each;
    // before a batch typed through key codes mapped anew, readMapChange must return true once
    // the receiving program has read the new map. False when a stroke found no key or
    // readMapChange returned false; the strokes before it were typed.
    bool type(std::span<const KeyStroke> strokes, const std::function<bool()>& readMapChange);

private:
    struct Key {
        KeyCode code = 0;
        bool shift = false;
    };
    class KeyboardMap;

    void pressKey(KeyCode code, bool down) const;
    void typeKey(Key key, bool control, Key shiftKey, Key controlKey) const;
    std::map<KeySym, Key> mapBatch(
        std::span<const KeyStroke> strokes, std::size_t& batchLength, bool& remapped);
    void returnBorrowedKeys();

    Display* m_display;
    // Key codes mapped to characters the keyboard lacks. They stay mapped after the keys are
    // typed: the receiving program looks a key up only when it reads the key event, maybe long
    // after, and must still find the character there. They are taken for other characters when
    // no spare key code is left.
    std::map<KeyCode, KeySym> m_borrowedKeys;
    std::chrono::steady_clock::time_point m_lastTyped {};
};

} // namespace zelkova
