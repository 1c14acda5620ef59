/*
 * Checks the pixels a Canvas draws into a QImage. It covers thin lines and their dash patterns,
 * pen modes that combine the pen with the picture, rectangles, arcs, elliptic arcs and text. It
 * also covers clipping of far coordinates, conversion of other image formats, and arc chords kept
 * between calls. Each test fills an image through the pixel helpers and draws with a Canvas
 * confined to a scope that ends before the image is read. Some tests compare pixels, counts or
 * bounds; others compare with a second image drawn another way, such as a plain line rule, a fresh
 * canvas per shape, or ellipticArc.
 */
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "tests/render/pixel_helpers.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::asciiArt;
using test::boundsOfNot;
using test::countNot;
using test::differingPixels;
using test::filledImage;
using test::gradientImage;
using test::pixelAt;

TEST(Canvas, LineLeavesOutItsEndPixelAndAChainCoversEachPixelOnce)
{
    QImage image = filledImage(12, 8, colors::Black);
    {
        Canvas canvas(image);
        canvas.setPenMode(PenMode::Xor);
        // The four lines run as one chain, each starting on the end pixel the previous line left
        // out.
        canvas.moveTo(1, 1);
        canvas.lineTo(8, 1);
        canvas.lineTo(8, 6);
        canvas.lineTo(1, 6);
        canvas.lineTo(1, 1);
    }
    // Xor would clear a corner drawn twice; every corner is set once.
    for (const QPoint p : {QPoint(1, 1), QPoint(8, 1), QPoint(8, 6), QPoint(1, 6)}) {
        EXPECT_EQ(pixelAt(image, p.x(), p.y()), colors::White)
            << asciiArt(image, colors::Black).toStdString();
    }
    // Each side sets its length in pixels but not its end: two sides of 8 - 1 = 7 and two of 6 - 1
    // = 5, 24 pixels in all.
    EXPECT_EQ(countNot(image, colors::Black), 2 * 7 + 2 * 5);

    QImage single = filledImage(12, 8, colors::Black);
    {
        Canvas canvas(single);
        canvas.moveTo(2, 3);
        canvas.lineTo(6, 3);
        canvas.moveTo(9, 5);
        canvas.lineTo(9, 5); // to its own start: nothing
    }
    // The line from (2,3) to (6,3) sets x 2 to 5, four pixels, and the zero-length line sets none,
    // so the bounds are 4 by 1.
    EXPECT_EQ(boundsOfNot(single, colors::Black), QRect(2, 3, 4, 1));
}

// One row of the pen mode table: the picture's colour before drawing, the pen colour, and the
// colour the pixels must end with.
struct ModeCase {
    const char* name;
    PenMode mode;
    ScreenColor background;
    ScreenColor pen;
    ScreenColor expected;
};

TEST(Canvas, PenModesCombineWithThePicture)
{
    // Xor of 0x123456 and 0xFF00FF is 0xED34A9, byte by byte. Invert takes the complement of the
    // picture whatever the pen, so 0x123456 becomes 0xEDCBA9. NotXor is the complement of xor, so
    // white on black gives black and black on black gives white.
    const ModeCase cases[] = {
        {"copy", PenMode::Copy, colors::Black, colors::Red, colors::Red},
        {"xor_white_on_black", PenMode::Xor, colors::Black, colors::White, colors::White},
        {"xor", PenMode::Xor, 0x00123456, 0x00FF00FF, 0x00ED34A9},
        {"not_xor_white_on_black", PenMode::NotXor, colors::Black, colors::White, colors::Black},
        {"not_xor_black_on_black", PenMode::NotXor, colors::Black, colors::Black, colors::White},
        {"invert_ignores_pen", PenMode::Invert, 0x00123456, colors::Red, 0x00EDCBA9},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = filledImage(8, 8, c.background);
        {
            Canvas canvas(image);
            canvas.setPenMode(c.mode);
            canvas.setPenColor(c.pen);
            canvas.moveTo(1, 4);
            canvas.lineTo(7, 4);
            // setPixel goes through the pen mode as well, so the dot at (3,1) must end the same
            // colour as the line.
            canvas.setPixel(3, 1, c.pen);
        }
        EXPECT_EQ(pixelAt(image, 1, 4), c.expected);
        EXPECT_EQ(pixelAt(image, 3, 1), c.expected);
        // (7,4) is the line's end pixel, which is left out, so it keeps the background.
        EXPECT_EQ(pixelAt(image, 7, 4), c.background);
    }
}

TEST(Canvas, SelfInverseModesRestoreThePicture)
{
    const QImage original = gradientImage(64, 48);
    for (const PenMode mode : {PenMode::Xor, PenMode::NotXor, PenMode::Invert}) {
        for (const PenStyle style : {PenStyle::Solid, PenStyle::DashDot}) {
            // Mode times ten plus style gives one number for both in the trace.
            SCOPED_TRACE(static_cast<int>(mode) * 10 + static_cast<int>(style));
            QImage image = original;
            const auto drawMarks = [&](Canvas& canvas) {
                canvas.setPenMode(mode);
                canvas.setPenStyle(style);
                canvas.setPenColor(0x0080FF40);
                canvas.moveTo(2, 2);
                canvas.lineTo(60, 40);
                canvas.lineTo(5, 30);
                canvas.lineTo(2, 2);
                canvas.setBrushColor(0x00336699);
                canvas.rectangle(10, 10, 30, 25);
                canvas.arc(20, 5, 50, 35, 50, 20, 20, 20);
                // Equal radial points draw a whole circle, as the arc test below shows.
                canvas.arc(30, 20, 40, 30, 0, 0, 0, 0);
                canvas.setPixel(63, 47, 0x00FFFFFF);
                canvas.setBrushStyle(BrushStyle::Clear);
                canvas.setFont({.height = 14, .width = 6, .escapement = 300, .face = {}});
                canvas.setFontColor(0x0000FFFF);
                canvas.textOut(8, 30, u"Ab表"_s);
            };
            {
                Canvas canvas(image);
                drawMarks(canvas);
            }
            // The marks must change more than 100 pixels, so that a canvas drawing nothing cannot
            // pass the restore check.
            ASSERT_GT(differingPixels(image, original), 100);
            {
                Canvas canvas(image);
                drawMarks(canvas);
            }
            // Each of these modes applied twice leaves a pixel as it was. So the second drawing
            // undoes the first only if every mark, fill and text included, combines with the
            // picture and sets the same pixels both times.
            EXPECT_EQ(differingPixels(image, original), 0);
        }
    }
}

TEST(Canvas, RectangleFillsWithTheBrushInsideThePenOutline)
{
    QImage image = filledImage(10, 8, colors::Black);
    {
        Canvas canvas(image);
        canvas.setPenColor(colors::Red);
        canvas.setBrushColor(colors::Blue);
        canvas.rectangle(1, 1, 9, 7);
    }
    EXPECT_EQ(pixelAt(image, 0, 0), colors::Black);
    EXPECT_EQ(pixelAt(image, 1, 1), colors::Red);
    EXPECT_EQ(pixelAt(image, 8, 6), colors::Red);
    // The right and bottom coordinates of a rectangle are left out: the outline ends at (8,6), and
    // (9,7) stays black.
    EXPECT_EQ(pixelAt(image, 9, 7), colors::Black);
    EXPECT_EQ(pixelAt(image, 2, 2), colors::Blue);
    EXPECT_EQ(pixelAt(image, 7, 5), colors::Blue);
}

TEST(Canvas, ArcRunsCounterClockwiseFromStartRayToEndRay)
{
    // The quarter from the ray to the right to the ray upwards lies above and right of the centre.
    QImage quarter = filledImage(24, 24, colors::Black);
    {
        Canvas canvas(quarter);
        // The box spans 2 to 22 with its centre at (12,12); the start ray points right to (22,12)
        // and the end ray points up to (12,2).
        canvas.arc(2, 2, 22, 22, 22, 12, 12, 2);
    }
    const QRect q = boundsOfNot(quarter, colors::Black);
    EXPECT_GE(q.left(), 12) << asciiArt(quarter, colors::Black).toStdString();
    EXPECT_LE(q.bottom(), 12);
    // The quarter reaches x 22 and y 2, the box's right edge and top, because an arc includes the
    // pixels on its box.
    EXPECT_EQ(q.right(), 22);
    EXPECT_EQ(q.top(), 2);

    // Swapping the rays draws the other three quarters.
    QImage rest = filledImage(24, 24, colors::Black);
    {
        Canvas canvas(rest);
        canvas.arc(2, 2, 22, 22, 12, 2, 22, 12);
    }
    // Unlike the rectangle, the arc touches its right and bottom coordinates: QRect(2,2,21,21)
    // spans 2 to 22.
    EXPECT_EQ(boundsOfNot(rest, colors::Black), QRect(2, 2, 21, 21));
    EXPECT_EQ(pixelAt(rest, 22, 12), colors::White); // an arc shows its end pixel
    EXPECT_EQ(pixelAt(rest, 2, 12), colors::White);

    // Equal radial points: the whole circle, symmetric about its centre.
    QImage full = filledImage(24, 24, colors::Black);
    {
        Canvas canvas(full);
        canvas.arc(2, 2, 22, 22, 5, 5, 5, 5);
    }
    EXPECT_EQ(boundsOfNot(full, colors::Black), QRect(2, 2, 21, 21));
    EXPECT_EQ(pixelAt(full, 22, 12), colors::White);
    EXPECT_EQ(pixelAt(full, 12, 22), colors::White);
}

// The canvas keeps its working storage from arc to arc: a large arc, a tiny one and a huge
// circle drawn one after another set the pixels each sets alone (xor shows every pixel set twice
// or left out).
TEST(Canvas, ArcsDrawnInTurnEachSetTheirOwnPixels)
{
    // The three arcs differ widely in size, so storage kept from one would show in the next. The
    // huge circle is centred at y 5000 with radius 4990, and its top at y 10 falls within the
    // range from 1.2 to 2.0 radians.
    const auto drawArc = [](Canvas& canvas, int which) {
        switch (which) {
        case 0:
            canvas.arc(3, 4, 57, 38, 57, 21, 3, 21);
            break;
        case 1:
            canvas.arc(30, 30, 33, 33, 33, 31, 31, 30);
            break;
        default:
            canvas.ellipticArc(20.0, 5000.0, 4990.0, 4990.0, 1.2, 0.8);
            break;
        }
    };
    QImage together = filledImage(60, 40, colors::Black);
    QImage apart = filledImage(60, 40, colors::Black);
    {
        Canvas canvas(together);
        canvas.setPenMode(PenMode::Xor);
        for (int which = 0; which < 3; ++which) {
            drawArc(canvas, which);
        }
    }
    // Here each arc gets a canvas of its own, so nothing carries over from one arc to the next.
    for (int which = 0; which < 3; ++which) {
        Canvas canvas(apart);
        canvas.setPenMode(PenMode::Xor);
        drawArc(canvas, which);
    }
    EXPECT_GT(countNot(together, colors::Black), 60);
    EXPECT_EQ(differingPixels(together, apart), 0) << asciiArt(together, colors::Black).toStdString();
}

TEST(Canvas, FarAwayCoordinatesAreClippedToTheImage)
{
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    QImage image = filledImage(100, 60, colors::Black);
    {
        Canvas canvas(image);
        canvas.moveTo(Min, 10);
        // Max - Min does not fit in an int, yet the whole of row 10 must still be set across the
        // image.
        canvas.lineTo(Max, 10);
        // The diagonal must come out as exactly the pixels (i, i), checked below for each row.
        canvas.lineBetween(-1e12, -1e12, 1e12, 1e12);
        // A circle of a million pixels' radius whose top passes through row 50.
        canvas.ellipticArc(50.0, 50.0 + 1e6, 1e6, 1e6, 0.0, 6.283185307179586);
    }
    for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(pixelAt(image, x, 10), colors::White) << x;
        ASSERT_EQ(pixelAt(image, x, 50), colors::White) << x;
    }
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(pixelAt(image, i, i), colors::White) << i;
    }
    // Over the image's 100 columns the circle sags by about 50 squared over 2e6, some 0.001 pixel,
    // so it stays on row 50 alone.
    EXPECT_EQ(pixelAt(image, 50, 49), colors::Black);
    EXPECT_EQ(pixelAt(image, 50, 51), colors::Black);
}

TEST(Canvas, DottedPenAlternatesThreeOnThreeOff)
{
    QImage image = filledImage(16, 3, colors::Black);
    {
        Canvas canvas(image);
        canvas.setPenStyle(PenStyle::Dot);
        canvas.moveTo(0, 1);
        // The line from 0 to 13 sets x 0 to 12: on 0 to 2, off 3 to 5, on 6 to 8, off 9 to 11, on
        // 12; pixel 13 is the end pixel and is left out.
        canvas.lineTo(13, 1);
    }
    QString row;
    for (int x = 0; x < 16; ++x) {
        row += pixelAt(image, x, 1) == colors::White ? u'#' : u'.';
    }
    EXPECT_EQ(row, u"###...###...#..."_s);
}

// The thin-line rule written out plainly: pixel i of the n pixels of a line (n its longer extent)
// lies i pixels along the longer axis and i * minor / n, rounded halves up, along the other; the
// last pixel is left out, and the dash pattern runs on along a chain of lines.
void referenceLine(QImage& image, int x1, int y1, int x2, int y2, const std::vector<bool>& dashes,
    std::size_t& dashPosition, QRgb colour)
{
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    // A line as wide as it is tall counts as running along x.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    for (long long i = 0; i < n; ++i) {
        // This rounds i * minor / n with halves going up; with minor 1 and n 2, pixel 1 gets (2 +
        // 2) / 4 = 1.
        const long long offset = (2 * i * minor + n) / (2 * n);
        const long long x = x1 + (xMajor ? (dx < 0 ? -i : i) : (dx < 0 ? -offset : offset));
        const long long y = y1 + (xMajor ? (dy < 0 ? -offset : offset) : (dy < 0 ? -i : i));
        const bool on
            = dashes.empty() || dashes[(dashPosition + static_cast<std::size_t>(i)) % dashes.size()];
        // Pixels outside the image are skipped, not clamped, so lines starting or ending outside
        // keep their slope.
        if (on && x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
            image.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
        }
    }
    if (!dashes.empty()) {
        // The position moves on by n, the pixels walked, which includes any left out by the
        // pattern.
        dashPosition = (dashPosition + static_cast<std::size_t>(n)) % dashes.size();
    }
}

// Random chains of lines, many starting or ending outside the image, in every pen style: the
// canvas sets exactly the pixels of the plain rule.
TEST(Canvas, ThinLinesSetThePixelsOfThePlainRule)
{
    // Dot is 3 on, 3 off. DashDot is 9 on, 6 off, 3 on, 6 off, and DashDotDot is 9 on with three
    // pairs of 3 off, 3 on, then 3 off; both repeat every 24 pixels.
    const std::vector<bool> dot {true, true, true, false, false, false};
    const std::vector<bool> dashDot {true, true, true, true, true, true, true, true, true, false, false,
        false, false, false, false, true, true, true, false, false, false, false, false, false};
    const std::vector<bool> dashDotDot {true, true, true, true, true, true, true, true, true, false, false,
        false, true, true, true, false, false, false, true, true, true, false, false, false};
    const struct {
        PenStyle style;
        const std::vector<bool>& dashes;
    } pens[] = {{PenStyle::Solid, {}}, {PenStyle::Dot, dot}, {PenStyle::DashDot, dashDot},
        {PenStyle::DashDotDot, dashDotDot}};
    // A fixed seed draws the same chains on every run.
    std::mt19937 random(13);
    // Coordinates reach well beyond the 97 by 61 image on every side, so many lines are clipped.
    std::uniform_int_distribution<int> coordinate(-150, 250);
    QImage drawn = filledImage(97, 61, colors::Black);
    QImage expected = drawn;
    {
        Canvas canvas(drawn);
        for (int chain = 0; chain < 400; ++chain) {
            const auto& pen = pens[chain % 4];
            const ScreenColor colour = static_cast<ScreenColor>(random()) & 0xFFFFFF;
            canvas.setPenStyle(pen.style);
            canvas.setPenColor(colour);
            int x = coordinate(random);
            int y = coordinate(random);
            canvas.moveTo(x, y);
            // The reference restarts the pattern with each chain, matching a canvas that restarts
            // it at moveTo.
            std::size_t dashPosition = 0;
            for (int segment = 0; segment < 3; ++segment) {
                const int toX = coordinate(random);
                const int toY = coordinate(random);
                canvas.lineTo(toX, toY);
                referenceLine(expected, x, y, toX, toY, pen.dashes, dashPosition,
                    qRgb(redOf(colour), greenOf(colour), blueOf(colour)));
                x = toX;
                y = toY;
            }
        }
    }
    EXPECT_EQ(differingPixels(drawn, expected), 0);
}

TEST(Canvas, TextFillsItsCellFromTheTopLeftCorner)
{
    QImage image = filledImage(120, 60, colors::Black);
    int width = 0;
    {
        Canvas canvas(image);
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.setFont({.height = 30, .width = 10, .escapement = 0, .face = {}});
        canvas.setFontColor(colors::White);
        width = canvas.textWidth(u"AB表"_s);
        canvas.textOut(20, 10, u"AB表"_s);
    }
    // Single-byte characters are one character width wide, a double-byte one two.
    EXPECT_EQ(width, 40);
    const QRect ink = boundsOfNot(image, colors::Black);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.right(), 20 + 40);
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.bottom(), 10 + 30);
    // The ink must fill more than half of the 30-pixel height, so a tiny or missing glyph fails.
    EXPECT_GT(ink.height(), 15) << asciiArt(image, colors::Black).toStdString();
}

} // namespace
} // namespace zelkova

namespace zelkova {
namespace {

TEST(Canvas, OtherFormatsAreConvertedAndEmptyImagesTakeNothing)
{
    QImage indexed(10, 10, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0)});
    indexed.fill(0);
    {
        Canvas canvas(indexed);
        canvas.moveTo(0, 5);
        // The line reaches x 10, beyond the 10-pixel width, and x 9 must be set.
        canvas.lineTo(10, 5);
    }
    // The canvas leaves the image in RGB32 after drawing.
    EXPECT_EQ(indexed.format(), QImage::Format_RGB32);
    EXPECT_EQ(test::pixelAt(indexed, 9, 5), colors::White);

    QImage empty;
    Canvas canvas(empty);
    canvas.moveTo(-5, -5);
    canvas.lineTo(5, 5);
    canvas.arc(0, 0, 10, 10, 0, 0, 0, 0);
    canvas.setPixel(0, 0, colors::Red);
    // An empty image has no pixels, so each call above has nothing to set, and the canvas reports
    // a width of 0.
    EXPECT_EQ(canvas.width(), 0);
}

// An arc drawn again at another place in the same size takes the chords the canvas kept from the
// first; its pixels are the ones a fresh canvas works out for it.
TEST(Canvas, ArcOfAKnownSizeElsewhereSetsThePixelsAFreshCanvasSets)
{
    struct Arc {
        int left, top, right, bottom, xStart, yStart, xEnd, yEnd;
    };
    const Arc arcs[] = {
        {0, 0, 9, 9, 9, 4, 9, 4}, // a circle
        {0, 0, 10, 7, 10, 2, 0, 6}, // an elliptic arc
        {0, 0, 41, 41, 41, 0, 0, 41}, // a large quarter
        {0, 0, 3, 3, 3, 1, 1, 3}, // a small one
    };
    // The four places put the arcs in separate parts of the 120 by 100 image.
    const QPoint places[] = {{3, 2}, {58, 7}, {11, 48}, {61, 51}};
    QImage once = filledImage(120, 100, colors::Black);
    {
        Canvas canvas(once);
        for (const Arc& a : arcs) {
            for (const QPoint p : places) {
                canvas.arc(a.left + p.x(), a.top + p.y(), a.right + p.x(), a.bottom + p.y(), a.xStart + p.x(),
                    a.yStart + p.y(), a.xEnd + p.x(), a.yEnd + p.y());
            }
        }
    }
    QImage fresh = filledImage(120, 100, colors::Black);
    for (const Arc& a : arcs) {
        for (const QPoint p : places) {
            Canvas canvas(fresh);
            canvas.arc(a.left + p.x(), a.top + p.y(), a.right + p.x(), a.bottom + p.y(), a.xStart + p.x(),
                a.yStart + p.y(), a.xEnd + p.x(), a.yEnd + p.y());
        }
    }
    // More than 300 pixels must be set, so an image with nothing drawn cannot pass.
    EXPECT_GT(countNot(once, colors::Black), 300);
    EXPECT_EQ(differingPixels(once, fresh), 0) << asciiArt(once, colors::Black).toStdString();
}

// The chords of a kept arc are worked out with a polynomial sine and cosine; they must set the
// pixels that ellipticArc sets over the same range with the library's, at whole and half pixel
// centres, for circles and ellipses from one pixel up to the largest kept.
TEST(Canvas, KeptArcSetsThePixelsOfTheLibrarysSineAndCosine)
{
    std::mt19937 rng(26);
    std::uniform_int_distribution<int> size(2, 512);
    std::uniform_int_distribution<int> unit(0, 1);
    std::uniform_int_distribution<int> corner(-3, 5);
    // This turns a pixel into the angle along the ellipse. The ray's angle a is measured with y
    // pointing up, and the result t puts the point (rx cos t, ry sin t) on that ray, because tan t
    // = rx tan a / ry.
    const auto parameterOf = [](double cx, double cy, double rx, double ry, int x, int y) {
        const double a = std::atan2(-(y - cy), x - cx);
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    int drawn = 0;
    int differing = 0;
    for (int i = 0; i < 250; ++i) {
        const int w = size(rng);
        // Half the shapes are circles, and the rest have a height of their own.
        const int h = unit(rng) == 0 ? w : size(rng);
        const int left = corner(rng);
        const int top = corner(rng);
        // Radial points may fall up to 2 pixels outside the box.
        std::uniform_int_distribution<int> alongX(left - 2, left + w + 2);
        std::uniform_int_distribution<int> alongY(top - 2, top + h + 2);
        const int xs = alongX(rng);
        const int ys = alongY(rng);
        // Every fifth arc uses equal radial points and is compared with a full turn of 2 pi.
        const bool whole = i % 5 == 0;
        const int xe = whole ? xs : alongX(rng);
        const int ye = whole ? ys : alongY(rng);
        QImage kept = filledImage(520, 520, colors::Black);
        QImage library = filledImage(520, 520, colors::Black);
        {
            Canvas canvas(kept);
            canvas.arc(left, top, left + w, top + h, xs, ys, xe, ye);
        }
        // An odd size puts the centre on a half pixel, so both kinds of centre are covered.
        const double cx = left + w / 2.0;
        const double cy = top + h / 2.0;
        const double start = parameterOf(cx, cy, w / 2.0, h / 2.0, xs, ys);
        double sweep = 2.0 * std::numbers::pi;
        if (!whole) {
            sweep = parameterOf(cx, cy, w / 2.0, h / 2.0, xe, ye) - start;
            // The sweep runs counter-clockwise and is kept above zero, up to one full turn.
            while (sweep <= 0.0) {
                sweep += 2.0 * std::numbers::pi;
            }
        }
        {
            Canvas canvas(library);
            canvas.ellipticArc(cx, cy, w / 2.0, h / 2.0, start, sweep);
        }
        drawn += countNot(kept, colors::Black) > 0;
        differing += differingPixels(kept, library) > 0;
    }
    // Nearly every arc must leave pixels in the 520 by 520 image, so empty images cannot make up
    // the agreement.
    EXPECT_GT(drawn, 230);
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace zelkova
