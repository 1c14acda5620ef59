#pragma once

#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include "platform/base/pen_style.h"
#include "platform/base/screen_color.h"
#include "platform/canvas/arc_chord_cache.h"
#include "platform/canvas/canvas_recording.h"

// A drawing surface with the habits of a Windows GDI device context: a pen with colour, width,
// style and a raster mode, a brush, a current position for MoveTo/LineTo, arcs given by a bounding
// rectangle and two radial points, and text written with a font of given cell height, character
// width and escapement. Drawing is aliased, so that every pen mode other than copy is self-inverse.
namespace zelkova {

// How the pen (and the brush) combine with the picture.
enum class PenMode {
    Copy, ///< the pen colour replaces the pixel
    Xor, ///< pixel xor pen colour
    NotXor, ///< not (pixel xor pen colour)
    Invert, ///< not pixel; the pen colour is not used
};

// Whether a rectangle and the background of a text are filled.
enum class BrushStyle {
    Solid, ///< filled with the brush colour
    Clear, ///< not filled
};

// The face the canvas writes with until told otherwise: a Japanese face whose single-byte
// characters are half as wide as its double-byte ones, as the CAD programs' default faces are.
QString defaultCanvasFontFace();

// A logical font: the cell height and the character width in pixels, and the escapement.
struct CanvasFont {
    int height = 16; ///< cell height in pixels (ascent plus descent), at least 1
    int width = 0; ///< width of a single-byte character in pixels; 0 keeps the face's proportions
    int escapement = 0; ///< angle of the baseline in tenths of a degree, counter-clockwise
    QString face; ///< face name; empty means defaultCanvasFontFace()

    bool operator==(const CanvasFont&) const = default;
};

class Canvas final {
public:
    // Draws on image, which must outlive the canvas; an image of another format than
    // Format_RGB32 is converted to it first. Pen: white, width 1,
    // solid, copy; brush: white, solid; font: defaultCanvasFontFace(), black.
    explicit Canvas(QImage& image);
    // A canvas on the pixels of whole that writes only the rows from top to bottom - 1 and leaves
    // the rest alone. Everything else is worked out over the whole image, so that the rows it
    // writes come out as whole would draw them; it starts with whole's pen, brush, font and place
    // in the dash pattern. Canvases of bands that do not overlap may draw at the same time, each
    // on a thread of its own, while whole draws nothing.
    Canvas(Canvas& whole, int top, int bottom);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The rows that drawing may change: from bandTop() to bandBottom() - 1 (all of them unless a band).
    int bandTop() const { return m_bandTop; }
    int bandBottom() const { return m_bandBottom; }

    ScreenColor penColor() const { return m_penColor; }
    void setPenColor(ScreenColor color);
    int penWidth() const { return m_penWidth; }
    // Widths below 1 draw as 1. A styled pen wider than 1 draws solid, as cosmetic pens do.
    void setPenWidth(int width);
    PenStyle penStyle() const { return m_penStyle; }
    void setPenStyle(PenStyle style);
    PenMode penMode() const { return m_penMode; }
    void setPenMode(PenMode mode);

    ScreenColor brushColor() const { return m_brushColor; }
    void setBrushColor(ScreenColor color);
    BrushStyle brushStyle() const { return m_brushStyle; }
    void setBrushStyle(BrushStyle style);

    const CanvasFont& font() const { return m_font; }
    void setFont(const CanvasFont& font);
    // The face name of the selected font (never empty).
    QString fontName() const;
    ScreenColor fontColor() const { return m_fontColor; }
    void setFontColor(ScreenColor color);

    // Sets the current position and starts the dash pattern afresh.
    void moveTo(int x, int y);
    // Starts the dash pattern afresh, as moveTo does, for a line that is left out.
    void restartDashes() { m_dashPosition = 0; }
    // Takes the pen, brush and font of other (a band drawn in this canvas's place).
    void takeStateOf(const Canvas& other);
    // Draws from the current position to (x, y), leaving out the end pixel, so that a chain of
    // lines covers every pixel once; the end becomes the current position. Coordinates may lie
    // far outside the image: the line is clipped before it is drawn.
    void lineTo(int x, int y);
    // Draws the segment between two pixel positions given as doubles (which may lie beyond the
    // integer range), clipped to the image, its ends rounded halves to even; the end pixel is
    // left out as in lineTo. The current position does not change.
    void lineBetween(double x1, double y1, double x2, double y2);
    // Fills (with the brush, unless clear) and outlines (with the pen) the rectangle whose pixels
    // run from (left, top) to (right - 1, bottom - 1).
    void rectangle(int left, int top, int right, int bottom);
    // Draws the arc of the ellipse inscribed in the rectangle from the ray through (xStart,
    // yStart) counter-clockwise, as seen on the screen, to the ray through (xEnd, yEnd); equal
    // points draw the whole ellipse.
    void arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    // Draws the arc of the ellipse with centre (cx, cy) and radii rx, ry (pixels, as doubles)
    // from startAngle over sweep (radians, counter-clockwise on the screen, sweep > 0). Only
    // the part that can show in the image is worked out, so huge radii cost no more than small.
    void ellipticArc(double cx, double cy, double rx, double ry, double startAngle, double sweep);
    // Writes text with the selected font and the font colour; (x, y) is the top-left corner of
    // the first character cell, about which the escapement turns the text. A solid brush fills
    // the cells first.
    void textOut(int x, int y, const QString& text);
    // Width in pixels of text written with the selected font.
    int textWidth(const QString& text);
    // Sets one pixel to color under the pen mode (so that a mark drawn twice in a self-inverse
    // mode goes away); pixels outside the image are ignored.
    void setPixel(int x, int y, ScreenColor color);

    // From now on keeps what is drawn in recording instead of drawing it; nullptr draws again.
    // The recording canvas works out every position as it would to draw, so it must have the size
    // (and the pen width) of the canvases that are to draw the recording.
    void recordInto(CanvasRecording* recording) { m_recording = recording; }
    // Puts a mark with a value into the recording (nothing when not recording).
    void recordMark(double value);
    // Draws the steps of a recording in order with this canvas's pen mode and band. Before the
    // steps after each mark, take(value) is asked; false leaves them out.
    template <typename Take> void replay(const CanvasRecording& recording, Take&& take)
    {
        bool taken = true;
        for (const CanvasRecording::Step& step : recording.m_steps) {
            if (step.kind == CanvasRecording::Kind::Mark) {
                taken = take(recording.m_values[static_cast<std::size_t>(step.a)]);
            } else if (taken) {
                replayStep(recording, step);
            }
        }
    }

private:
    void replayStep(const CanvasRecording& recording, const CanvasRecording::Step& step);
    // Whether a chain of count points lies wholly above or below the band; if so the place in
    // the dash pattern is moved on as drawing it would.
    bool chainPassesBeside(const QPoint* points, std::size_t count);
    // Whether a drawing call goes into the recording; a call that cannot leaves it incomplete.
    bool recordingUnkept()
    {
        if (m_recording == nullptr) {
            return false;
        }
        m_recording->m_complete = false;
        return true;
    }

    // Pixel coordinates within this bound go to the rasteriser as they are; beyond it a line is
    // clipped to the image first, so that no coordinate overflows the rasteriser's fixed point.
    static constexpr double SafeCoordinate = 16384.0;
    static bool isSafe(double x, double y)
    {
        return std::abs(x) <= SafeCoordinate && std::abs(y) <= SafeCoordinate;
    }

    void applyPen();
    void drawSegment(double x1, double y1, double x2, double y2);
    void rasterizeLine(int x1, int y1, int x2, int y2);
    bool arcMissesImage(double cx, double cy, double rx, double ry) const;
    void drawChordChain();
    // Draws a chain of chords through points (pixel positions), or the one pixel of one point.
    void drawPointChain(std::span<const QPoint> points);
    void plot(int x, int y, quint32 rgb);
    bool inBand(int x, int y) const { return x >= 0 && x < m_width && y >= m_bandTop && y < m_bandBottom; }
    void beginPainting();
    void prepareFont();
    // Whether text written at row y with the selected font may set a pixel in the band's rows.
    bool reachesBand(int y, const QString& text);
    double referenceAdvance(const QString& text);
    struct TextGlyphs;
    const TextGlyphs* glyphsOf(const QString& text);

    QImage m_bandImage; // a band's own image over whole's pixels: a painter per image
    QImage& m_image;
    QPainter m_painter;
    int m_width = 0;
    int m_height = 0;
    int m_bandTop = 0;
    int m_bandBottom = 0;

    ScreenColor m_penColor = colors::White;
    int m_penWidth = 1;
    PenStyle m_penStyle = PenStyle::Solid;
    PenMode m_penMode = PenMode::Copy;
    bool m_penDirty = true;

    ScreenColor m_brushColor = colors::White;
    BrushStyle m_brushStyle = BrushStyle::Solid;

    CanvasFont m_font;
    ScreenColor m_fontColor = colors::Black;
    bool m_fontDirty = true;
    QFont m_qfont; // the face at the reference size, scaled by the painter
    double m_fontScaleX = 1.0;
    double m_fontScaleY = 1.0;
    double m_fontAscent = 0.0; // of the face at the reference size
    double m_fontCell = 0.0; // ascent plus descent of the face at the reference size
    QHash<QString, double> m_advances; // widths of texts at the reference size
    struct TextGlyphs {
        QList<QGlyphRun> runs; // empty: drawn with drawText
        double baselineShift = 0.0;
    };
    QHash<QString, TextGlyphs> m_glyphs; // shaped texts at the reference size
    qsizetype m_glyphCharacters = 0; // the characters of the texts in m_glyphs

    int m_posX = 0;
    int m_posY = 0;
    // Thin lines are set pixel by pixel into the image's rows, so that a line starts at its
    // first point and leaves out its last whatever its direction.
    uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    quint32 m_penRgb = 0x00FFFFFF; // the pen colour as the image stores it
    const std::vector<bool>* m_dashes = nullptr; // on/off per pixel of the pattern; empty when solid
    std::size_t m_dashPosition = 0; // runs on along a chain of lines
    // The chord ends of the arc being drawn, exact and in pixels; kept from arc to arc so that
    // drawing one allocates nothing.
    std::vector<std::pair<double, double>> m_arcExact;
    std::vector<QPoint> m_arcPoints;
    ArcChordCache m_arcChords;
    CanvasRecording* m_recording = nullptr;
};

} // namespace zelkova
