/*
 * A grid-cell widget that paints its picture stretched over its whole area, or black when it has
 * none, and reports mouse moves and double clicks as signals.
 */
#include "browser/dwg_cell_image.h"

#include <QPainter>

namespace zelkova {

DwgCellImage::DwgCellImage(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, mouseMoved would only fire while a button is held.
    setMouseTracking(true);
}

void DwgCellImage::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void DwgCellImage::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(rect(), m_picture);
}

void DwgCellImage::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    QWidget::mouseMoveEvent(event);
}

void DwgCellImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

QImage blackPicture(QSize size)
{
    // expandedTo keeps each side at one or more, so QSize(0, 5) gives a 1 x 5 image.
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

} // namespace zelkova
