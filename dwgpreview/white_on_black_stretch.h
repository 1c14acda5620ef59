#pragma once

#include <QRect>

class QImage;

namespace zelkova {

// Stretches the sourceRect part of source into the targetRect part of target (Format_RGB32) the
// way the Windows WHITEONBLACK stretch mode does: when a dimension shrinks, the source pixels
// that fall on one target pixel are merged by OR, so that thin light lines on black survive the
// reduction; when it grows, pixels are repeated. Source pixels outside source and target pixels
// outside target are left out. Does nothing when either rectangle is empty.
void stretchWhiteOnBlack(
    const QImage& source, const QRect& sourceRect, QImage& target, const QRect& targetRect);

} // namespace zelkova
