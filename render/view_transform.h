#pragma once

#include <QPoint>

#include "dxf/acad_point.h"
#include "dxf/draw_extents.h"

// The viewer's view: a centre and a width and height in drawing units that must fit into an
// image, with a fill factor, and the mappings between drawing points and image pixels.
namespace zelkova {

// Drawing units per pixel: the view's height over the image height when the view is relatively
// taller than the image, otherwise its width over the image width (1 when either view size is
// not positive), divided by the fill factor.
double ViewScale(double viewWidth, double viewHeight, int imageWidth, int imageHeight, double fillFactor);

// The box of the drawing (the view rectangle) that an image of the given size shows at scale o about the
// centre.
TAcadBox ViewBoxOf(const TAcadPoint& centre, double o, int imageWidth, int imageHeight);

// The drawing point under a pixel of the image (note the order: height before width); (0, 0, 0)
// when neither view size is positive. For an odd image height the point lies one pixel higher
// than the exact inverse of the forward mapping; mouse positions are converted this way.
TAcadPoint ScreenToCad(const TAcadPoint& centre, double viewWidth, double viewHeight, QPoint pixel,
    int imageHeight, int imageWidth, double fillFactor);

} // namespace zelkova
