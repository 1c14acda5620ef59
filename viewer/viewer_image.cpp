#include "viewer/viewer_image.h"

#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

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
    const QRect shown = area & m_picture.rect();
    if (!shown.isEmpty()) {
        painter.drawImage(shown.topLeft(), m_picture, shown);
    }
    // What the picture does not cover (while a load runs after a resize) is black.
    for (const QRect& rest : QRegion(area).subtracted(shown)) {
        painter.fillRect(rest, Qt::black);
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
