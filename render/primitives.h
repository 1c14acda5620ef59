#pragma once

#include <QPoint>

#include "dxf/acad_point.h"
#include "platform/base/pen_style.h"
#include "platform/base/screen_color.h"

// The mapping from drawing coordinates to pixels, and the segment and arc primitives that the
// redraw and the picking feedback draw with. Points are relative to the view centre, in drawing
// units; scale is drawing units per pixel (> 0); origin is the pixel of the view centre.
namespace zelkova {

class Canvas;

// The pixel of p: x = p.x / scale and y = -p.y / scale, each rounded halves to even, plus the
// origin. The drawing's y axis points up, the canvas's down.
QPoint WorldToScreen(const TAcadPoint& p, double scale, QPoint origin);

// Sets the canvas's pen width, colour and style where they differ from these.
void SetPen(Canvas& canvas, ScreenColor colour, int width, PenStyle style);

// The pixels DrawSegment takes the ends of p1-p2 (neither turned nor scaled) to, in a and b;
// false when they lie too far out to be handed on as integers (DrawSegment then clips them to
// the image before they are rounded).
bool SegmentPixels(
    const TAcadPoint& p1, const TAcadPoint& p2, double scale, QPoint origin, QPoint& a, QPoint& b);

// Draws the segment p1-p2, first turned by rotation (radians, when not 0) and its x and y
// multiplied by scaleX and scaleY (when not 1). The pen's width, colour and style are set only
// where they differ; the pen mode is the caller's.
void DrawSegment(Canvas& canvas, QPoint origin, double scale, TAcadPoint p1, TAcadPoint p2, double scaleX,
    double scaleY, double rotation, ScreenColor colour, int width, PenStyle style);

// Draws the counter-clockwise arc about centre from startAngle to endAngle (radians); both 0
// draw the whole circle. The centre is turned and scaled as in DrawSegment, the radius is not.
// An arc under one pixel, or one whose ends meet in one pixel, is drawn as the centre pixel.
void DrawArc(Canvas& canvas, QPoint origin, double scale, TAcadPoint centre, double radius, double startAngle,
    double endAngle, double scaleX, double scaleY, double rotation, ScreenColor colour, int width,
    PenStyle style);

// The angles of an arc mirrored in the y axis, kept counter-clockwise and within (0, 2*pi].
void MirrorArcAnglesX(double& startAngle, double& endAngle);

// The angles of an arc mirrored in the x axis, kept counter-clockwise.
void MirrorArcAnglesY(double& startAngle, double& endAngle);

} // namespace zelkova
