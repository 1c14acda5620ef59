#include "platform/canvas/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPen>
#include <QTextLayout>
#include <QVarLengthArray>

#include "platform/base/rounding.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// Texts are laid out with the face at this pixel size and scaled to the requested cell.
constexpr int ReferencePixelSize = 256;

QColor toQColor(ScreenColor color)
{
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

QPainter::CompositionMode compositionOf(PenMode mode)
{
    switch (mode) {
    case PenMode::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case PenMode::NotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    case PenMode::Invert:
        return QPainter::RasterOp_NotDestination;
    case PenMode::Copy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// On/off per pixel of the dash patterns of the cosmetic pen styles (3 on, 3 off; 9, 6, 3, 6;
// 9, 3, 3, 3, 3, 3); empty for a solid pen. The patterns are made once, in one table: a drawing
// may change the pen style at every line, and each change looks its pattern up here.
const std::vector<bool>& dashesOf(PenStyle style)
{
    static const std::array<std::vector<bool>, 4> patterns = [] {
        const auto expand = [](std::initializer_list<int> lengths) {
            std::vector<bool> dashes;
            bool on = true;
            for (const int length : lengths) {
                dashes.insert(dashes.end(), static_cast<std::size_t>(length), on);
                on = !on;
            }
            return dashes;
        };
        std::array<std::vector<bool>, 4> made;
        made[static_cast<std::size_t>(PenStyle::Dot)] = expand({3, 3});
        made[static_cast<std::size_t>(PenStyle::DashDot)] = expand({9, 6, 3, 6});
        made[static_cast<std::size_t>(PenStyle::DashDotDot)] = expand({9, 3, 3, 3, 3, 3});
        return made;
    }();
    const auto index = static_cast<std::size_t>(style);
    return patterns[index < patterns.size() ? index : static_cast<std::size_t>(PenStyle::Solid)];
}

// The colour as a Format_RGB32 pixel stores it, without the alpha byte.
quint32 toRgb(ScreenColor color)
{
    return static_cast<quint32>((redOf(color) << 16) | (greenOf(color) << 8) | blueOf(color));
}

// Clips the segment to the rectangle [xmin, xmax] x [ymin, ymax] (Liang-Barsky); false when
// nothing of it lies inside.
bool clipSegment(
    double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax, double ymax)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const std::array<double, 4> p {-dx, dx, -dy, dy};
    const std::array<double, 4> q {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
    for (std::size_t i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    const double nx1 = x1 + t0 * dx;
    const double ny1 = y1 + t0 * dy;
    const double nx2 = x1 + t1 * dx;
    const double ny2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

} // namespace

QString defaultCanvasFontFace()
{
    return u"Noto Sans Mono CJK JP"_s;
}

Canvas::Canvas(QImage& image)
    : m_image(image)
    , m_width(image.width())
    , m_height(image.height())
    , m_bandBottom(image.height())
    , m_dashes(&dashesOf(PenStyle::Solid))
{
    if (m_image.format() != QImage::Format_RGB32) {
        m_image.convertTo(QImage::Format_RGB32);
    }
    // Detach before the painter starts, so that both write the same rows.
    m_bits = m_image.bits();
    m_bytesPerLine = m_image.bytesPerLine();
    beginPainting();
}

Canvas::Canvas(Canvas& whole, int top, int bottom)
    : m_bandImage(whole.m_bits, whole.m_width, whole.m_height, whole.m_bytesPerLine, QImage::Format_RGB32)
    , m_image(m_bandImage)
    , m_width(whole.m_width)
    , m_height(whole.m_height)
    , m_bandTop(std::clamp(top, 0, whole.m_height))
    , m_bandBottom(std::clamp(bottom, m_bandTop, whole.m_height))
    , m_posX(whole.m_posX)
    , m_posY(whole.m_posY)
    , m_dashPosition(whole.m_dashPosition)
{
    takeStateOf(whole);
    // The image was made over whole's pixels, which it does not own: bits() shares them.
    m_bits = m_image.bits();
    m_bytesPerLine = m_image.bytesPerLine();
    beginPainting();
    if (m_painter.isActive()) {
        m_painter.setClipRect(QRect(0, m_bandTop, m_width, m_bandBottom - m_bandTop));
    }
}

void Canvas::beginPainting()
{
    if (m_image.isNull()) {
        return; // nothing to draw on; every drawing call falls outside
    }
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
}

void Canvas::takeStateOf(const Canvas& other)
{
    m_penColor = other.m_penColor;
    m_penRgb = other.m_penRgb;
    m_penWidth = other.m_penWidth;
    m_penStyle = other.m_penStyle;
    m_penMode = other.m_penMode;
    m_dashes = other.m_dashes;
    m_penDirty = true;
    m_brushColor = other.m_brushColor;
    m_brushStyle = other.m_brushStyle;
    if (!(m_font == other.m_font)) {
        m_font = other.m_font;
        m_fontDirty = true;
    }
    m_fontColor = other.m_fontColor;
}

Canvas::~Canvas()
{
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

void Canvas::setPenColor(ScreenColor color)
{
    color &= 0xFFFFFF;
    if (color != m_penColor) {
        m_penColor = color;
        m_penRgb = toRgb(color);
        m_penDirty = true;
    }
}

void Canvas::setPenWidth(int width)
{
    width = std::max(width, 1);
    if (width != m_penWidth) {
        m_penWidth = width;
        m_dashes = &dashesOf(width == 1 ? m_penStyle : PenStyle::Solid);
        m_penDirty = true;
    }
}

void Canvas::setPenStyle(PenStyle style)
{
    if (style != m_penStyle) {
        m_penStyle = style;
        m_dashes = &dashesOf(m_penWidth == 1 ? style : PenStyle::Solid);
        m_penDirty = true;
    }
}

void Canvas::setPenMode(PenMode mode)
{
    if (mode != m_penMode) {
        m_penMode = mode;
        m_penDirty = true;
    }
}

void Canvas::setBrushColor(ScreenColor color)
{
    m_brushColor = color & 0xFFFFFF;
}

void Canvas::setBrushStyle(BrushStyle style)
{
    m_brushStyle = style;
}

void Canvas::setFont(const CanvasFont& font)
{
    if (!(font == m_font)) {
        m_font = font;
        m_fontDirty = true;
    }
}

QString Canvas::fontName() const
{
    return m_font.face.isEmpty() ? defaultCanvasFontFace() : m_font.face;
}

void Canvas::setFontColor(ScreenColor color)
{
    m_fontColor = color & 0xFFFFFF;
}

void Canvas::applyPen()
{
    if (!m_penDirty || !m_painter.isActive()) {
        return;
    }
    // Only what the painter draws (fills, wide lines, text) needs its pen; thin lines and
    // pixels are set directly, so changing the pen between them costs nothing.
    QPen pen(toQColor(m_penColor));
    pen.setWidth(m_penWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setCompositionMode(compositionOf(m_penMode));
    m_penDirty = false;
}

void Canvas::drawSegment(double x1, double y1, double x2, double y2)
{
    if (recordingUnkept()) {
        return;
    }
    if (!isSafe(x1, y1) || !isSafe(x2, y2)) {
        const double margin = m_penWidth + 2.0;
        if (!clipSegment(x1, y1, x2, y2, -margin, -margin, m_width - 1 + margin, m_height - 1 + margin)) {
            return;
        }
    }
    const QPoint p1(roundHalfEven(x1), roundHalfEven(y1));
    const QPoint p2(roundHalfEven(x2), roundHalfEven(y2));
    if (p1 == p2) {
        return; // a line to its own start draws nothing
    }
    if (m_penWidth == 1) {
        rasterizeLine(p1.x(), p1.y(), p2.x(), p2.y());
    } else if (m_painter.isActive()) {
        applyPen();
        m_painter.drawLine(p1, p2);
    }
}

void Canvas::plot(int x, int y, quint32 rgb)
{
    auto* pixel = reinterpret_cast<quint32*>(m_bits + y * m_bytesPerLine) + x;
    switch (m_penMode) {
    case PenMode::Copy:
        *pixel = 0xFF000000u | rgb;
        break;
    case PenMode::Xor:
        *pixel ^= rgb;
        break;
    case PenMode::NotXor:
        *pixel = 0xFF000000u | ~(*pixel ^ rgb);
        break;
    case PenMode::Invert:
        *pixel = 0xFF000000u | ~*pixel;
        break;
    }
}

void Canvas::rasterizeLine(int x1, int y1, int x2, int y2)
{
    // Pixel i of n (the longer extent) lies at the major coordinate start + i and the minor
    // coordinate start + i * minor / n rounded (halves up); the last point is left out. Only the
    // pixels whose major coordinate lies in the image are visited.
    const qint64 dx = static_cast<qint64>(x2) - x1;
    const qint64 dy = static_cast<qint64>(y2) - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const qint64 n = xMajor ? std::abs(dx) : std::abs(dy);
    const qint64 minor = xMajor ? std::abs(dy) : std::abs(dx);
    const qint64 majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const qint64 minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const qint64 majorStart = xMajor ? x1 : y1;
    const qint64 minorStart = xMajor ? y1 : x1;
    // The pixels that may be written: the image's columns, the band's rows.
    const qint64 majorLow = xMajor ? 0 : m_bandTop;
    const qint64 majorHigh = xMajor ? m_width : m_bandBottom;
    const qint64 minorLow = xMajor ? m_bandTop : 0;
    const qint64 minorHigh = xMajor ? m_bandBottom : m_width;

    // The range of i whose major coordinate is inside.
    qint64 first = 0;
    qint64 last = n - 1;
    if (majorStep > 0) {
        first = std::max(first, majorLow - majorStart);
        last = std::min(last, majorHigh - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorHigh - 1));
        last = std::min(last, majorStart - majorLow);
    }
    const std::vector<bool>& dashes = *m_dashes;
    const std::size_t dashCount = dashes.size();
    // A line wholly above or below the band (a band draws every chord of the curves) sets no
    // pixel: only its place in the dash pattern is taken on below.
    const bool besideBand = std::max(y1, y2) < m_bandTop || std::min(y1, y2) >= m_bandBottom;
    if (first <= last && !besideBand) {
        // The minor offset as a quotient and remainder of (2 i minor + n) / 2n, stepped along.
        // Most lines start inside the image (first is 0, the quotient 0 and the remainder n):
        // they are spared the divisions, which cost more than the pixels of a short line.
        const qint64 twoN = 2 * n;
        qint64 quotient = 0;
        qint64 remainder = n;
        if (first != 0) {
            const qint64 numerator = 2 * first * minor + n;
            quotient = numerator / twoN;
            remainder = numerator % twoN;
        }
        const qint64 pixelStep = xMajor ? 1 : m_bytesPerLine / 4;
        const qint64 minorPixelStep = xMajor ? m_bytesPerLine / 4 : 1;
        const auto visit = [&](auto&& apply) {
            // The place in the dash pattern of pixel i, (m_dashPosition + i) % dashCount, is
            // stepped along with i rather than divided out at each pixel.
            std::size_t dash
                = dashCount == 0 ? 0 : (m_dashPosition + static_cast<std::size_t>(first)) % dashCount;
            if (minorStart >= minorLow && minorStart < minorHigh && minorStart + minorStep * minor >= minorLow
                && minorStart + minorStep * minor < minorHigh) {
                // The minor coordinate stays inside (it runs from one end's to the other's): every
                // pixel visited is in the image, and its place is stepped along.
                const auto stepInside = [&](auto dashed) {
                    quint32* pixel = reinterpret_cast<quint32*>(m_bits)
                        + (majorStart + majorStep * first) * pixelStep
                        + (minorStart + minorStep * quotient) * minorPixelStep;
                    const qint64 majorAdvance = majorStep * pixelStep;
                    const qint64 minorAdvance = minorStep * minorPixelStep;
                    for (qint64 i = first;; ++i) {
                        if (!dashed || dashes[dash]) {
                            apply(pixel);
                        }
                        if (i == last) {
                            return; // no step beyond the last pixel, which may be the image's last
                        }
                        pixel += majorAdvance;
                        remainder += 2 * minor;
                        if (remainder >= twoN) {
                            remainder -= twoN;
                            pixel += minorAdvance;
                        }
                        if (dashed && ++dash == dashCount) {
                            dash = 0;
                        }
                    }
                };
                if (dashCount == 0) {
                    stepInside(std::false_type {});
                } else {
                    stepInside(std::true_type {});
                }
                return;
            }
            for (qint64 i = first; i <= last; ++i) {
                const qint64 m = minorStart + minorStep * quotient;
                if (m >= minorLow && m < minorHigh && (dashCount == 0 || dashes[dash])) {
                    const qint64 major = majorStart + majorStep * i;
                    apply(reinterpret_cast<quint32*>(m_bits) + major * pixelStep + m * minorPixelStep);
                }
                remainder += 2 * minor;
                if (remainder >= twoN) {
                    remainder -= twoN;
                    ++quotient;
                }
                if (++dash == dashCount) {
                    dash = 0;
                }
            }
        };
        const quint32 rgb = m_penRgb;
        switch (m_penMode) {
        case PenMode::Copy:
            visit([rgb](quint32* p) { *p = 0xFF000000u | rgb; });
            break;
        case PenMode::Xor:
            visit([rgb](quint32* p) { *p ^= rgb; });
            break;
        case PenMode::NotXor:
            visit([rgb](quint32* p) { *p = 0xFF000000u | ~(*p ^ rgb); });
            break;
        case PenMode::Invert:
            visit([](quint32* p) { *p = 0xFF000000u | ~*p; });
            break;
        }
    }
    if (dashCount != 0) {
        m_dashPosition = (m_dashPosition + static_cast<std::size_t>(n)) % dashCount;
    }
}

void Canvas::moveTo(int x, int y)
{
    if (m_recording != nullptr && m_recording->roomFor(0)) {
        m_recording->m_steps.push_back({.kind = CanvasRecording::Kind::Move, .a = x, .b = y});
    }
    m_posX = x;
    m_posY = y;
    m_dashPosition = 0;
}

void Canvas::lineTo(int x, int y)
{
    constexpr int Safe = static_cast<int>(SafeCoordinate);
    if (m_penWidth == 1
        && std::max({std::abs(qint64 {m_posX}), std::abs(qint64 {m_posY}), std::abs(qint64 {x}),
               std::abs(qint64 {y})})
            <= Safe) {
        if (m_recording != nullptr) {
            if (m_recording->roomFor(0)) {
                m_recording->m_steps.push_back({.kind = CanvasRecording::Kind::LineTo,
                    .style = m_penStyle,
                    .colour = m_penColor,
                    .a = x,
                    .b = y});
            }
        } else if (m_posX != x || m_posY != y) {
            rasterizeLine(m_posX, m_posY, x, y);
        }
    } else {
        drawSegment(m_posX, m_posY, x, y);
    }
    m_posX = x;
    m_posY = y;
}

void Canvas::lineBetween(double x1, double y1, double x2, double y2)
{
    drawSegment(x1, y1, x2, y2);
}

void Canvas::rectangle(int left, int top, int right, int bottom)
{
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0 || !m_painter.isActive() || recordingUnkept()) {
        return;
    }
    applyPen();
    if (w <= 2 || h <= 2) {
        // The outline covers every pixel.
        m_painter.fillRect(QRect(left, top, w, h), toQColor(m_penColor));
        return;
    }
    // The interior and the outline are drawn apart, so that each pixel is drawn once.
    if (m_brushStyle == BrushStyle::Solid) {
        m_painter.fillRect(QRect(left + 1, top + 1, w - 2, h - 2), toQColor(m_brushColor));
    }
    if (m_penWidth <= 1) {
        m_dashPosition = 0;
        rasterizeLine(left, top, right - 1, top);
        rasterizeLine(right - 1, top, right - 1, bottom - 1);
        rasterizeLine(right - 1, bottom - 1, left, bottom - 1);
        rasterizeLine(left, bottom - 1, left, top);
    } else {
        m_painter.drawRect(QRect(left, top, w - 1, h - 1));
    }
}

void Canvas::prepareFont()
{
    const QString face = fontName();
    if (m_qfont.family() != face || m_fontCell == 0.0) {
        m_qfont = QFont(face);
        m_qfont.setPixelSize(ReferencePixelSize);
        m_qfont.setStyleStrategy(QFont::NoAntialias);
        m_qfont.setHintingPreference(QFont::PreferNoHinting);
        // The face's metrics at the reference size, taken once per face: texts of every size
        // and angle are that font, scaled and turned by the painter.
        const QFontMetricsF metrics(m_qfont);
        m_fontAscent = metrics.ascent();
        m_fontCell = metrics.ascent() + metrics.descent();
        m_advances.clear();
        m_glyphs.clear();
        m_glyphCharacters = 0;
        m_fontDirty = true;
    }
    if (!m_fontDirty) {
        return;
    }
    m_fontScaleY = std::max(m_font.height, 1) / m_fontCell;
    // A single-byte character is half the em wide in the faces this is meant for.
    m_fontScaleX = m_font.width > 0 ? m_font.width / (ReferencePixelSize / 2.0) : m_fontScaleY;
    m_fontDirty = false;
}

double Canvas::referenceAdvance(const QString& text)
{
    // Drawings repeat their texts (numbers, labels in blocks placed many times): each text is
    // measured once while the table lasts, and the table is emptied when it grows large.
    constexpr qsizetype MostRemembered = 8192;
    const auto known = m_advances.constFind(text);
    if (known != m_advances.constEnd()) {
        return *known;
    }
    const double advance = QFontMetricsF(m_qfont).horizontalAdvance(text);
    if (m_advances.size() >= MostRemembered) {
        m_advances.clear();
    }
    m_advances.insert(text, advance);
    return advance;
}

const Canvas::TextGlyphs* Canvas::glyphsOf(const QString& text)
{
    // Shaping a text (finding its glyphs and their places) costs more than drawing it; drawings
    // repeat their texts, so the glyphs of each are found once while the table lasts and drawn
    // at every size and angle by the painter's transformation.
    constexpr qsizetype MostRemembered = 8192;
    constexpr qsizetype MostCharacters = qsizetype {1} << 20; // the glyphs of long texts add up
    const auto known = m_glyphs.constFind(text);
    if (known != m_glyphs.constEnd()) {
        return known->runs.isEmpty() ? nullptr : &*known;
    }
    if (m_glyphs.size() >= MostRemembered || m_glyphCharacters + text.size() > MostCharacters) {
        m_glyphs.clear();
        m_glyphCharacters = 0;
    }
    m_glyphCharacters += text.size();
    TextGlyphs glyphs;
    // Control characters and line separators are left to drawText, which treats them its own way.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= u' ' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator;
    });
    if (plain) {
        QTextLayout layout(text, m_qfont);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(1e9);
        }
        layout.endLayout();
        if (line.isValid() && layout.lineCount() == 1 && line.textLength() == text.size()) {
            glyphs.runs = layout.glyphRuns();
            // drawText puts the baseline at the face's ascent, the layout at the line's.
            glyphs.baselineShift = m_fontAscent - line.ascent();
        }
    }
    const auto added = m_glyphs.insert(text, glyphs);
    return added->runs.isEmpty() ? nullptr : &*added;
}

int Canvas::textWidth(const QString& text)
{
    prepareFont();
    return roundHalfEven(referenceAdvance(text) * m_fontScaleX);
}

void Canvas::textOut(int x, int y, const QString& text)
{
    if (text.isEmpty() || !m_painter.isActive() || recordingUnkept()) {
        return;
    }
    prepareFont();
    if ((m_bandTop > 0 || m_bandBottom < m_height) && !reachesBand(y, text)) {
        return;
    }
    m_painter.save();
    m_painter.setCompositionMode(compositionOf(m_penMode));
    m_painter.translate(x, y);
    m_painter.rotate(-(m_font.escapement / 10.0)); // negated as a double: an int may not negate
    m_painter.scale(m_fontScaleX, m_fontScaleY);
    if (m_brushStyle == BrushStyle::Solid) {
        m_painter.fillRect(QRectF(0.0, 0.0, referenceAdvance(text), m_fontCell), toQColor(m_brushColor));
    }
    m_painter.setPen(toQColor(m_fontColor));
    if (const TextGlyphs* glyphs = glyphsOf(text)) {
        for (const QGlyphRun& run : glyphs->runs) {
            m_painter.drawGlyphRun(QPointF(0.0, glyphs->baselineShift), run);
        }
    } else {
        m_painter.setFont(m_qfont);
        m_painter.drawText(QPointF(0.0, m_fontAscent), text);
    }
    m_painter.restore();
    m_penDirty = true;
}

bool Canvas::reachesBand(int y, const QString& text)
{
    // The cell widened by a cell on every side holds what the glyphs draw, turned any way about
    // its corner; only marks (accents stacked on a letter) may reach further.
    const double reach
        = std::hypot(m_fontScaleX * (referenceAdvance(text) + m_fontCell), m_fontScaleY * 2.0 * m_fontCell)
        + 2.0;
    if (y + reach >= m_bandTop && y - reach < m_bandBottom) {
        return true;
    }
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate() || c.isMark(); });
}

void Canvas::setPixel(int x, int y, ScreenColor color)
{
    if (m_recording != nullptr) {
        if (m_recording->roomFor(0)) {
            m_recording->m_steps.push_back(
                {.kind = CanvasRecording::Kind::Pixel, .colour = color, .a = x, .b = y});
        }
        return;
    }
    if (!inBand(x, y)) {
        return;
    }
    plot(x, y, toRgb(color));
}

void Canvas::recordMark(double value)
{
    if (m_recording != nullptr && m_recording->roomFor(0)) {
        m_recording->m_steps.push_back({.kind = CanvasRecording::Kind::Mark,
            .a = static_cast<std::int32_t>(m_recording->m_values.size())});
        m_recording->m_values.push_back(value);
    }
}

bool Canvas::chainPassesBeside(const QPoint* points, std::size_t count)
{
    if (count < 2) {
        return false;
    }
    // Each band draws every chain of the curves; about half of them lie wholly above or below
    // it. Such a chain sets no pixel there (nor does its end point), and a dashed pen only moves
    // on in its pattern by the chords' lengths, as their lines would move it.
    const QPoint* const end = points + count;
    const auto [lowest, highest]
        = std::minmax_element(points, end, [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
    if (lowest->y() < m_bandBottom && highest->y() >= m_bandTop) {
        return false;
    }
    const std::size_t dashCount = m_dashes->size();
    if (dashCount != 0) {
        std::size_t length = 0;
        for (const QPoint* p = points + 1; p != end; ++p) {
            const auto dx = std::abs(static_cast<qint64>(p->x()) - p[-1].x());
            const auto dy = std::abs(static_cast<qint64>(p->y()) - p[-1].y());
            length += static_cast<std::size_t>(std::max(dx, dy));
        }
        m_dashPosition = (m_dashPosition + length) % dashCount;
    }
    return true;
}

void Canvas::replayStep(const CanvasRecording& recording, const CanvasRecording::Step& step)
{
    switch (step.kind) {
    case CanvasRecording::Kind::Mark:
        break;
    case CanvasRecording::Kind::Pixel:
        setPixel(step.a, step.b, step.colour);
        break;
    case CanvasRecording::Kind::Move:
        moveTo(step.a, step.b);
        break;
    case CanvasRecording::Kind::LineTo:
        setPenWidth(1);
        setPenColor(step.colour);
        setPenStyle(step.style);
        lineTo(step.a, step.b);
        break;
    case CanvasRecording::Kind::Chain: {
        setPenWidth(1);
        setPenColor(step.colour);
        setPenStyle(step.style);
        const QPoint* from = recording.m_points.data() + step.a;
        if (!chainPassesBeside(from, static_cast<std::size_t>(step.b))) {
            drawPointChain(std::span<const QPoint>(from, static_cast<std::size_t>(step.b)));
        }
        break;
    }
    }
}

} // namespace zelkova
