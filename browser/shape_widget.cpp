/*
 * Draws a filled rectangle with a one-pixel outline. Each colour setter repaints only when the
 * colour really changes.
 */
#include "browser/shape_widget.h"

#include <QPainter>

namespace zelkova {

ShapeWidget::ShapeWidget(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent fills the whole rect() every time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeWidget::setBrushColor(const QColor& color)
{
    if (m_brush != color) {
        m_brush = color;
        update();
    }
}

void ShapeWidget::setPenColor(const QColor& color)
{
    if (m_pen != color) {
        m_pen = color;
        update();
    }
}

void ShapeWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_brush);
    painter.setPen(m_pen);
    // The outline is shrunk by one pixel on the right and bottom so a 1-pixel pen stays inside: a
    // 20x10 widget gets an outline from 0 to 19 and 0 to 9.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace zelkova
