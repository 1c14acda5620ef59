#include "render/text_drawing.h"

#include <cmath>

#include <QStringList>

#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "dxf/mtext_codes.h"
#include "platform/base/rounding.h"
#include "platform/canvas/canvas.h"
#include "platform/text/encoding.h"
#include "render/primitives.h"

namespace zelkova {

namespace {

// A cell taller than this shows no more than a piece of one stroke; such texts, and texts whose
// anchor lies beyond the rasteriser's reach, are left out at deep zoom.
constexpr int LargestCellHeight = 1 << 15;
constexpr int FarthestAnchor = 1 << 22;

// The escapement in tenths of a degree. An angle of a turn or more is first reduced to less than
// a turn (the same direction): a wild rotation such as -1e308 would otherwise not fit an int.
int escapementOf(double degrees)
{
    if (!std::isfinite(degrees)) {
        return 0;
    }
    if (std::abs(degrees) >= 360.0) {
        degrees = std::fmod(degrees, 360.0);
    }
    return roundHalfEven(degrees * 10.0);
}

// Selects a font for the drawing of one text and selects the previous one again afterwards.
class FontSelection {
public:
    FontSelection(Canvas& canvas, const CanvasFont& font)
        : m_canvas(canvas)
        , m_previous(canvas.font())
    {
        m_canvas.setFont(font);
    }
    ~FontSelection() { m_canvas.setFont(m_previous); }
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    Canvas& m_canvas;
    CanvasFont m_previous;
};

// Writes s with the top-left corner of its cell at anchor moved by (dx, dy) hundredths of a
// pixel, turned by angle (radians).
void writeAt(Canvas& canvas, QPoint origin, double scale, const TAcadPoint& anchor, double dx, double dy,
    double angle, const QString& s)
{
    const TAcadPoint offset = RotatePoint({dx, dy, 0.0}, angle);
    const TAcadPoint r {anchor.x + offset.x / 100.0 * scale, anchor.y + offset.y / 100.0 * scale, 0.0};
    const QPoint p = WorldToScreen(r, scale, origin);
    if (std::abs(p.x()) > FarthestAnchor || std::abs(p.y()) > FarthestAnchor) {
        return;
    }
    canvas.textOut(p.x(), p.y(), s);
}

} // namespace

bool IsTextOutOfSize(double height, double scale)
{
    const int hpx = roundHalfEven(height / scale * 1.3);
    return hpx <= 1 || hpx > LargestCellHeight;
}

void DrawAcadText(Canvas& canvas, QPoint origin, double scale, const QString& text, const TAcadPoint& p10,
    const TAcadPoint& p11, int hAlign, int vAlign, double height, double widthFactor, double rotation,
    double lineSpacing, double addedRotation, ScreenColor colour, int attachment, bool isMText,
    const TAcadPoint& direction, TextWorkBudget* budget)
{
    auto affordable = [budget](const QString& s) {
        return budget == nullptr || budget->take(s);
    };
    // 1. Anchor and rotation.
    TAcadPoint anchor = p10;
    const bool zeroDirection = direction.x == 0.0 && direction.y == 0.0;
    if (isMText) {
        rotation = zeroDirection ? 0.0 : PointAngle({0.0, 0.0, 0.0}, direction) * RadToDeg;
    } else if (!((hAlign == 0 || hAlign == 3 || hAlign == 5) && vAlign == 0)) {
        anchor = p11;
    }

    // 2. Cell height; the minimum text size.
    const int hpx = roundHalfEven(height / scale * 1.3);
    if (hpx <= 1 || hpx > LargestCellHeight) {
        return;
    }

    // 3. Character width.
    double width = 0.0;
    if (isMText) {
        width = height / scale * 0.3978;
    } else if (hAlign == 5) {
        const int bytes = cp932ByteCount(text);
        if (bytes == 0) {
            return; // an empty fit text writes nothing
        }
        width = PointDistance(p10, p11) / scale * 0.8 / bytes;
    } else {
        width = height / scale * 0.663 * widthFactor * 0.75;
    }
    const int wpx = std::abs(roundHalfEven(width));

    // 4. and 5. The font, its colour, no background.
    const int escapement = isMText && zeroDirection ? 0 : escapementOf(rotation + addedRotation);
    const FontSelection selection(canvas,
        {.height = hpx,
            .width = std::min(wpx, LargestCellHeight),
            .escapement = escapement,
            .face = canvas.font().face});
    if (canvas.fontColor() != colour) {
        canvas.setFontColor(colour);
    }
    if (canvas.brushStyle() != BrushStyle::Clear) {
        canvas.setBrushStyle(BrushStyle::Clear);
    }

    const double th = hpx * 100.0;
    const double angle = (rotation + addedRotation) * DegToRad;
    if (!isMText) {
        // 6. TEXT placement.
        if (!affordable(text)) {
            return;
        }
        const double tw = canvas.textWidth(text) * 100.0;
        double dx = 0.0;
        if (hAlign == 1 || hAlign == 4) {
            dx = -tw / 2.0;
        } else if (hAlign == 2) {
            dx = -tw;
        }
        double dy = th;
        switch (vAlign) {
        case 0:
            dy = hAlign == 4 ? (0.5 - 0.03) * th : 0.855 * th;
            break;
        case 1:
            dy = 0.994 * th;
            break;
        case 2:
            dy = (0.5 - 0.03) * th;
            break;
        case 3:
            dy = 0.086 * th;
            break;
        default:
            break;
        }
        writeAt(canvas, origin, scale, anchor, dx, dy, angle, text);
        return;
    }

    // 7. MTEXT placement.
    const double pitch = height * lineSpacing * 1.7;
    QStringList lines;
    const int n = SplitMTextLines(text, lines);
    if (n == 0) {
        return;
    }
    if (n > 1) {
        const double up = (rotation + 90.0) * DegToRad;
        if (attachment >= 4 && attachment <= 6) {
            anchor = PolarPoint(anchor, up, pitch * (n - 1) / 2.0);
        } else if (attachment >= 7 && attachment <= 9) {
            anchor = PolarPoint(anchor, up, pitch * n);
        }
    }
    for (const QString& line : lines) {
        const QString s = StripMTextCodes(line);
        if (!affordable(s)) {
            return;
        }
        const double tw = canvas.textWidth(s) * 100.0;
        double dx = 0.0;
        if (attachment == 2 || attachment == 5 || attachment == 8) {
            dx = -tw / 2.0;
        } else if (attachment == 3 || attachment == 6 || attachment == 9) {
            dx = -tw;
        }
        double dy = 0.086 * th;
        if (attachment >= 4 && attachment <= 6) {
            dy = (0.5 - 0.03) * th;
        } else if (attachment >= 7 && attachment <= 9) {
            dy = 0.855 * th;
        }
        writeAt(canvas, origin, scale, anchor, dx, dy, angle, s);
        anchor.x += pitch * std::sin(angle);
        anchor.y -= pitch * std::cos(angle);
    }
}

} // namespace zelkova
