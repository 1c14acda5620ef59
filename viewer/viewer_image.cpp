#include "viewer/viewer_image.h"

#include <cmath>
#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "platform/base/rounding.h"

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

QSize ViewerImage::pictureSize() const
{
    const double ratio = devicePixelRatio();
    return {roundHalfEven(width() * ratio), roundHalfEven(height() * ratio)};
}

QPoint ViewerImage::picturePixel(QPointF position) const
{
    const double ratio = devicePixelRatio();
    return {truncToInt(std::floor(position.x() * ratio)), truncToInt(std::floor(position.y() * ratio))};
}

void ViewerImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    const double ratio = devicePixelRatio();
    // The picture's pixels in the control's units: at a display scale above 100 % each of them is
    // one pixel of the screen, not one unit drawn larger.
    const QRectF picture(QPointF(0.0, 0.0), QSizeF(m_picture.size()) / ratio);
    const QRect shown = area & picture.toAlignedRect();
    if (!shown.isEmpty()) {
        if (ratio == 1.0) {
            painter.drawImage(shown.topLeft(), m_picture, shown);
        } else {
            painter.drawImage(picture, m_picture);
        }
    }
    // What the picture does not cover (while a load runs after a resize) is black.
    for (const QRect& rest : QRegion(area).subtracted(shown)) {
        painter.fillRect(rest, Qt::black);
    }
}

void ViewerImage::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->button(), event->modifiers(), picturePixel(event->position()));
}

void ViewerImage::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->modifiers(), picturePixel(event->position()));
}

void ViewerImage::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->button(), event->modifiers(), picturePixel(event->position()));
}

} // namespace zelkova
