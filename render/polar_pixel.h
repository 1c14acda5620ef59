#pragma once

#include <QPoint>

#include "dxf/acad_point.h"
#include "platform/base/fast_sin_cos.h"

// The pixel of a point given by its angle and distance from a centre, as the arcs' radial points
// need it for every arc of every redraw.
namespace zelkova {

// WorldToScreen(PolarPoint(centre, angle, distance), scale, origin), the same to the pixel.
// The sine and cosine are first taken from FastSinCos; only where that leaves the rounding in
// doubt (a coordinate within a hair of halfway between two pixels, wild values) are they taken
// from the library, as PolarPoint takes them.
QPoint PolarPixel(const TAcadPoint& centre, double angle, double distance, double scale, QPoint origin);

} // namespace zelkova
