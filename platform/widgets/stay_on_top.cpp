/*
 * Toggles a window's stays-on-top hint while keeping it visible and in place. StayOnTopLifted
 * clears the hint for its lifetime and restores the earlier state when destroyed.
 */
#include "platform/widgets/stay_on_top.h"

#include <QWidget>

namespace zelkova {

void setStayOnTop(QWidget& window, bool onTop)
{
    // Returning when nothing changes avoids hiding and reshowing the window.
    if (isStayOnTop(window) == onTop) {
        return;
    }
    // Changing window flags hides the window; show it again where it was.
    const bool wasVisible = window.isVisible();
    const QPoint position = window.pos();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible) {
        window.move(position);
        window.show();
    }
}

bool isStayOnTop(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

StayOnTopLifted::StayOnTopLifted(QWidget& window)
    : m_window(window)
    , m_wasOnTop(isStayOnTop(window))
{
    setStayOnTop(m_window, false);
}

StayOnTopLifted::~StayOnTopLifted()
{
    setStayOnTop(m_window, m_wasOnTop);
}

} // namespace zelkova
