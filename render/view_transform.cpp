/*
 * Turns the view and image sizes into one scale, then uses that scale to span the image about a
 * centre in ViewBoxOf and to map a pixel back to the drawing in ScreenToCad.
 */
#include "render/view_transform.h"

#include <algorithm>

namespace zelkova {

double ViewScale(double viewWidth, double viewHeight, int imageWidth, int imageHeight, double fillFactor)
{
    // Clamping the image sizes to at least 1 keeps the divisions below finite for an empty image.
    const double w = std::max(imageWidth, 1);
    const double h = std::max(imageHeight, 1);
    double o = 1.0;
    if (viewWidth > 0.0 && viewHeight > 0.0) {
        // A view 100 by 50 in a 200 by 200 image gives 0.5, which is not above 1, so o = 100 / 200
        // = 0.5.
        o = viewHeight / viewWidth > h / w ? viewHeight / h : viewWidth / w;
    }
    return o / fillFactor;
}

TAcadBox ViewBoxOf(const TAcadPoint& centre, double o, int imageWidth, int imageHeight)
{
    const double halfWidth = imageWidth * o / 2.0;
    const double halfHeight = imageHeight * o / 2.0;
    return {{centre.x - halfWidth, centre.y - halfHeight, 0.0},
        {centre.x + halfWidth, centre.y + halfHeight, 0.0}};
}

TAcadPoint ScreenToCad(const TAcadPoint& centre, double viewWidth, double viewHeight, QPoint pixel,
    int imageHeight, int imageWidth, double fillFactor)
{
    if (!(viewWidth > 0.0) && !(viewHeight > 0.0)) {
        return {0.0, 0.0, 0.0};
    }
    const double o = ViewScale(viewWidth, viewHeight, imageWidth, imageHeight, fillFactor);
    return {(pixel.x() - imageWidth / 2) * o + centre.x,
        (imageHeight - pixel.y() - imageHeight / 2) * o + centre.y, 0.0};
}

} // namespace zelkova
