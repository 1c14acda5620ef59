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

// Points at a cell and double-clicks it with events sent straight to the cell, as the platform
// delivers them: press, release, double-click, release.
inline void doubleClick(DwgCellImage* target)
{
    moveOnto(target);
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(
        QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent doubleClicked(
        QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QApplication::sendEvent(target, &doubleClicked);
    QApplication::sendEvent(target, &release);
}

} // namespace zelkova::test
