#pragma once

#include <cstddef>

#include <QPoint>
#include <QString>

#include "dxf/drawing_model.h"
#include "platform/base/screen_color.h"

namespace zelkova {

class Canvas;

// The colour modes of the redraw.
inline constexpr int ColourModeOwn = 0; ///< each entity in its own colour
inline constexpr int ColourModeInverse = 1; ///< everything in the inverse of the background

// The text with its %% control codes replaced: %%C and %%c by "Φ", %%D and %%d by "°", %%P and
// %%p by "±", then %%% by "%". A text without "%%" comes back unchanged.
QString ReplacePercentCodes(const QString& text);

// Draws the lines, circles, arcs and texts of the drawing into the canvas and returns how many
// passed the filters. layerName: empty (or naming no layer) draws every visible layer, with the
// view tests unless drawAll; naming a layer draws that layer's entities alone, visible or not,
// in view or not. centre, viewWidth and viewHeight give the view in drawing units; centrePixel
// is where the centre goes; fillFactor shrinks the fitted view; colourMode is ColourModeOwn or
// ColourModeInverse; fast draws every other line, circle and arc and no text. The pen mode is
// the caller's; the pen's colour, width and style are left as the drawing needed them. Nothing is
// drawn, and 0 returned, for a view of zero width and height or a fill factor of 0. The only
// change to the drawing: an arc whose start angle exceeds its end keeps its end angle increased
// by 360 degrees.
//
// A drawing of bandedFrom entities or more is drawn on two threads, each into a band of the
// canvas's rows (split where the work halves), when the machine has two processors; the picture
// is the same to the pixel as one thread draws it. The canvas draws nothing else meanwhile.
//
// The texts take a bounded share of the redraw: their work (the characters measured and written,
// see DrawAcadText) stops at textWork, so that a drawing of millions of texts large enough to
// read is still drawn in a few seconds. The texts left out then are counted in stats, when
// given, for a notice to the user; zooming in leaves fewer texts in the view, and they are drawn.
// Texts below the minimum size cost no font work and are never counted as left out.
//
// The lines, circles and arcs are bounded the same way, by the pixels they can set: each costs
// its length in pixels (at most what crossing the image takes) plus one. Past segmentWork the
// rest are left out and counted; only tens of millions of long segments in one view reach it.
struct RedrawStats {
    std::size_t textsSkipped = 0; ///< texts that passed the filters but were not written for want of work
    std::size_t segmentsSkipped = 0; ///< lines, circles and arcs left out for want of work
};

// The text work of one redraw, in characters: 500,000 short texts, about a second of writing.
inline constexpr std::size_t RedrawTextWork = 8'000'000;

// The segment work of one redraw, in pixels: about two seconds of drawing here.
inline constexpr double RedrawSegmentWork = 1.0e9;

// The entities from which a redraw is worth a second thread: below, its start costs more than it
// saves.
inline constexpr std::size_t RedrawBandedFrom = 20000;

int DrawDxfImage(TDrawing& drawing, const QString& layerName, const TAcadPoint& centre, double viewWidth,
    double viewHeight, ScreenColor background, int penWidth, Canvas& canvas, QPoint centrePixel,
    int imageWidth, int imageHeight, double fillFactor, int colourMode, bool drawAll, bool fast,
    RedrawStats* stats = nullptr, std::size_t textWork = RedrawTextWork,
    double segmentWork = RedrawSegmentWork, std::size_t bandedFrom = RedrawBandedFrom);

} // namespace zelkova
