#include "viewer/viewer_image.h"

#include <utility>

#include <QMouseEvent>
#include <QPainter>

namespace zelkova {

ViewerImage::ViewerImage(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true); // the cross-hair follows the mouse without a button held
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ViewerImage::~ViewerImage() = default;

void ViewerImage::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    update();
}

void ViewerImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, Qt::black);
    if (!m_picture.isNull()) {
        painter.drawImage(area.topLeft(), m_picture, area);
    }
}

void ViewerImage::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void ViewerImage::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->modifiers(), event->position().toPoint());
}

void ViewerImage::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

} // namespace zelkova
