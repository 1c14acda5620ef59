/*
 * Keeps an in-memory desktop. Windows live in a vector at index WindowId minus one, and the
 * top-level list and each parent's children list give the enumeration and sibling order. Each
 * delivery call appends a WindowEvent that tests compare afterwards. A destroyed window stays in
 * the vector marked dead, so its id is never reused and find returns null for it. The send calls
 * refuse dead or unanswering windows and record nothing, while restore, bringToForeground and
 * postEmptyMessage record an event even for a dead id.
 */
#include "tests/cadlink/fake_window_system.h"

#include <algorithm>

namespace zelkova::test {

namespace {

// Gives the kind names that PrintTo writes, with "?" for a value outside the enumeration.
const char* kindName(WindowEvent::Kind kind)
{
    switch (kind) {
    case WindowEvent::Kind::Restore:
        return "Restore";
    case WindowEvent::Kind::Foreground:
        return "Foreground";
    case WindowEvent::Kind::CopyData:
        return "CopyData";
    case WindowEvent::Kind::Char:
        return "Char";
    case WindowEvent::Kind::EmptyMessage:
        return "EmptyMessage";
    }
    return "?";
}

} // namespace

// The test framework calls this to show mismatched events, printing each unit as a number so
// non-ASCII text stays readable.
void PrintTo(const WindowEvent& event, std::ostream* os)
{
    *os << kindName(event.kind) << "(window " << static_cast<std::uintptr_t>(event.window);
    // dwData is printed only for copy data, since every other kind sets it to 0.
    if (event.kind == WindowEvent::Kind::CopyData) {
        *os << ", dwData " << event.dwData;
    }
    if (!event.data.empty()) {
        *os << ", units";
        for (const char16_t unit : event.data) {
            *os << ' ' << static_cast<unsigned>(unit);
        }
    }
    *os << ')';
}

WindowEvent restoreEvent(WindowId window)
{
    return {WindowEvent::Kind::Restore, window, 0, {}};
}

WindowEvent foregroundEvent(WindowId window)
{
    return {WindowEvent::Kind::Foreground, window, 0, {}};
}

WindowEvent copyDataEvent(WindowId window, std::u16string_view textWithTerminator)
{
    // dwData is 1, the value a copy-data delivery is expected to carry.
    return {WindowEvent::Kind::CopyData, window, 1, std::u16string(textWithTerminator)};
}

WindowEvent charEvent(WindowId window, char16_t ch)
{
    return {WindowEvent::Kind::Char, window, 0, std::u16string(1, ch)};
}

WindowEvent emptyMessageEvent(WindowId window)
{
    return {WindowEvent::Kind::EmptyMessage, window, 0, {}};
}

// Ids start at 1, so the default WindowId {} means no window. The id is the new vector size, so
// the third window added gets id 3.
WindowId FakeWindowSystem::add(WindowId parent, std::u16string title, std::u16string className)
{
    Window window;
    window.title = std::move(title);
    window.className = std::move(className);
    window.parent = parent;
    m_windows.push_back(std::move(window));
    return WindowId {m_windows.size()};
}

WindowId FakeWindowSystem::addTopLevel(std::u16string title, std::u16string className)
{
    const WindowId id = add({}, std::move(title), std::move(className));
    // Appending puts each new top-level window behind all earlier ones.
    m_topLevel.push_back(id);
    return id;
}

WindowId FakeWindowSystem::addChild(WindowId parent, std::u16string title, std::u16string className)
{
    const WindowId id = add(parent, std::move(title), std::move(className));
    // The parent must be live; children keep creation order, the first at the top.
    find(parent)->children.push_back(id);
    return id;
}

FakeWindowSystem::Window* FakeWindowSystem::find(WindowId window)
{
    const auto index = static_cast<std::size_t>(window);
    // Id 0, an id past the end and a destroyed window all give null.
    if (index == 0 || index > m_windows.size() || !m_windows[index - 1].alive) {
        return nullptr;
    }
    return &m_windows[index - 1];
}

void FakeWindowSystem::setTitle(WindowId window, std::u16string title)
{
    // Precondition for the setters: the window is live.
    find(window)->title = std::move(title);
}

void FakeWindowSystem::setEnabled(WindowId window, bool enabled)
{
    find(window)->enabled = enabled;
}

void FakeWindowSystem::setMinimised(WindowId window, bool minimised)
{
    find(window)->minimised = minimised;
}

void FakeWindowSystem::setAnswering(WindowId window, bool answering)
{
    find(window)->answering = answering;
}

void FakeWindowSystem::destroy(WindowId window)
{
    Window* w = find(window);
    if (w == nullptr) {
        return;
    }
    // Iterates over a copy because each recursive destroy erases the child from w->children.
    // Children are marked dead before the parent.
    for (const WindowId child : std::vector<WindowId>(w->children)) {
        destroy(child);
    }
    w->alive = false;
    // Removing the window from its siblings' list hides it from enumeration, firstChild and
    // nextSibling.
    auto& siblings = w->parent == WindowId {} ? m_topLevel : find(w->parent)->children;
    std::erase(siblings, window);
}

WindowId FakeWindowSystem::findTopLevelByClass(std::u16string_view className)
{
    // Returns the first match in front-to-back order.
    const auto it = std::find_if(
        m_topLevel.begin(), m_topLevel.end(), [&](WindowId id) { return find(id)->className == className; });
    return it == m_topLevel.end() ? WindowId {} : *it;
}

void FakeWindowSystem::enumTopLevelWindows(const WindowVisitor& visitor)
{
    // Iterating over a copy lets a visitor add or destroy windows without upsetting the loop; a
    // false return stops early.
    for (const WindowId id : std::vector<WindowId>(m_topLevel)) {
        if (!visitor(id)) {
            return;
        }
    }
}

bool FakeWindowSystem::visitDescendants(const Window& parent, const WindowVisitor& visitor)
{
    for (const WindowId id : std::vector<WindowId>(parent.children)) {
        // Depth-first: a window, then its whole subtree, then its next sibling. A false from the
        // visitor ends the entire walk.
        if (!visitor(id) || !visitDescendants(*find(id), visitor)) {
            return false;
        }
    }
    return true;
}

void FakeWindowSystem::enumDescendants(WindowId parent, const WindowVisitor& visitor)
{
    // A dead or unknown parent visits nothing.
    if (const Window* w = find(parent)) {
        visitDescendants(*w, visitor);
    }
}

std::u16string FakeWindowSystem::windowText(WindowId window)
{
    const Window* w = find(window);
    // A dead window reads as an empty title, which the stale-handle tests rely on.
    return w == nullptr ? std::u16string() : w->title;
}

std::u16string FakeWindowSystem::className(WindowId window)
{
    const Window* w = find(window);
    return w == nullptr ? std::u16string() : w->className;
}

bool FakeWindowSystem::isEnabled(WindowId window)
{
    const Window* w = find(window);
    return w != nullptr && w->enabled;
}

bool FakeWindowSystem::isMinimised(WindowId window)
{
    const Window* w = find(window);
    return w != nullptr && w->minimised;
}

void FakeWindowSystem::restore(WindowId window)
{
    if (Window* w = find(window)) {
        w->minimised = false;
    }
    // The event is recorded even when the id names no live window.
    m_events.push_back(restoreEvent(window));
}

void FakeWindowSystem::bringToForeground(WindowId window)
{
    m_events.push_back(foregroundEvent(window));
}

WindowId FakeWindowSystem::firstChild(WindowId window)
{
    const Window* w = find(window);
    return w == nullptr || w->children.empty() ? WindowId {} : w->children.front();
}

WindowId FakeWindowSystem::nextSibling(WindowId window)
{
    const Window* w = find(window);
    if (w == nullptr) {
        return {};
    }
    const auto& siblings = w->parent == WindowId {} ? m_topLevel : find(w->parent)->children;
    const auto it = std::find(siblings.begin(), siblings.end(), window);
    // A live window is always in its parent's list, so the search finds it. The last sibling gives
    // the empty id.
    return it + 1 == siblings.end() ? WindowId {} : *(it + 1);
}

bool FakeWindowSystem::isWindow(WindowId window)
{
    return find(window) != nullptr;
}

bool FakeWindowSystem::sendCopyData(WindowId window, std::uintptr_t dwData, std::span<const char16_t> data)
{
    const Window* w = find(window);
    // A refused delivery records no event and reports failure, as a hung program would.
    if (w == nullptr || !w->answering) {
        return false;
    }
    m_events.push_back(
        {WindowEvent::Kind::CopyData, window, dwData, std::u16string(data.begin(), data.end())});
    return true;
}

bool FakeWindowSystem::sendChar(WindowId window, char16_t ch)
{
    const Window* w = find(window);
    if (w == nullptr || !w->answering) {
        return false;
    }
    m_events.push_back(charEvent(window, ch));
    return true;
}

void FakeWindowSystem::postEmptyMessage(WindowId window)
{
    m_events.push_back(emptyMessageEvent(window));
}

} // namespace zelkova::test
