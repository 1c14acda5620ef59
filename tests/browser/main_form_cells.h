#pragma once

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QString>

#include "browser/zelkova_main_form.h"

// The main window's grid cells as the tests reach them.
namespace zelkova::test {

inline QFrame* panel(TZelkovaMainForm& form, int cell)
{
    return form.findChild<QFrame*>(QStringLiteral("Panel") + QString::number(cell + 1));
}

inline DwgCellImage* image(TZelkovaMainForm& form, int cell)
{
    return form.findChild<DwgCellImage*>(QStringLiteral("Image") + QString::number(cell + 1));
}

// Moves the mouse onto the middle of a cell's picture, which makes its file the current one.
inline void moveOnto(DwgCellImage* target)
{
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent move(
        QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

} // namespace zelkova::test
