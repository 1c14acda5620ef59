#pragma once

#include <QString>
#include <QStringList>

#include "tests/cadlink/fake_window_system.h"

namespace zelkova::test {

// The text of each copy-data delivery to the fake desktop, terminator dropped.
inline QStringList deliveredTexts(const FakeWindowSystem& windows)
{
    QStringList texts;
    for (const WindowEvent& event : windows.events()) {
        if (event.kind == WindowEvent::Kind::CopyData) {
            QString text = QString::fromStdU16String(event.data);
            text.chop(1);
            texts.append(text);
        }
    }
    return texts;
}

} // namespace zelkova::test
