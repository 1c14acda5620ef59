/*
 * Checks that drawing in horizontal bands gives exactly the pixels of drawing in one pass. It
 * first splits a Canvas into two row bands over a scene using every drawing call. It then runs
 * DrawDxfImage once with the last argument at the largest size_t and once at zero, the run the
 * tests call two threads, with and without the text and segment work budgets running out. Finally
 * it tests BandSplitRow, which picks the row dividing the work. Each banded run starts from its
 * own copy of the same image and drawing as its reference. It must match the reference in pixels,
 * in the returned count, in the skipped-work statistics and in the arc end angles the redraw
 * leaves in the drawing.
 */
#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include <QImage>

#include <gtest/gtest.h>

#include "dxf/drawing_model.h"
#include "platform/canvas/canvas.h"
#include "render/band_split.h"
#include "render/redraw.h"
#include "tests/render/pixel_helpers.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::differingPixels;
using test::gradientImage;

// Every kind of drawing call of the canvas, with pixels on both sides of any band edge: steep
// and flat lines running out of the image, dashed chains and arcs whose dash place runs on,
// circles of every size (one beyond the integer range), wide pens, texts turned and in xor.
void drawScene(Canvas& canvas)
{
    // A dashed pen from the start, so each band must carry the dash place along the chain of lines
    // and arcs just as the whole image does.
    canvas.setPenStyle(PenStyle::DashDot);
    canvas.moveTo(-30, 5);
    canvas.lineTo(150, 70);
    // This line starts above the top edge and the next one ends far below the 80 rows, so every
    // band clips them.
    canvas.lineTo(60, -40);
    canvas.lineTo(61, 200);
    canvas.arc(10, 10, 70, 70, 70, 40, 40, 10);
    canvas.arc(20, 20, 100, 60, 30, 60, 30, 60);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColor(colors::Red);
    for (int k = 0; k < 24; ++k) {
        const double a = k * 0.27;
        canvas.moveTo(60, 40);
        // Twenty-four spokes of length 90 from (60, 40), 0.27 rad apart and cut to int, many of
        // them running out of the 120 × 80 image.
        canvas.lineTo(60 + static_cast<int>(90 * std::cos(a)), 40 + static_cast<int>(90 * std::sin(a)));
    }
    // The ends are far outside the int range, so this line can only be drawn through the
    // double-valued call.
    canvas.lineBetween(-1e12, -3e11, 1e12, 4e11);
    // An elliptic arc over a full turn, 0 to 2π, on a very large radius.
    canvas.ellipticArc(60.0, 2e6, 2e6 - 41.5, 2e6 - 41.5, 0.0, 6.283185307179586);
    canvas.arc(50, 35, 53, 38, 53, 36, 53, 36);
    // Two single pixels on rows 39 and 40, on either side of the split at row 40.
    canvas.setPixel(5, 39, colors::Fuchsia);
    canvas.setPixel(5, 40, colors::Fuchsia);
    // A 5-pixel pen, so the line and arc spread over neighbouring rows and across band edges.
    canvas.setPenWidth(5);
    canvas.setPenColor(colors::Lime);
    canvas.moveTo(100, 5);
    canvas.lineTo(90, 75);
    canvas.arc(75, 25, 115, 65, 115, 45, 95, 25);
    canvas.setPenWidth(1);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(colors::Blue);
    canvas.rectangle(30, 30, 45, 52);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setFontColor(colors::Yellow);
    canvas.setFont({.height = 30, .width = 9, .escapement = 450, .face = {}});
    canvas.textOut(10, 60, u"Ab漢字"_s);
    canvas.setFont({.height = 14, .width = 0, .escapement = -900, .face = {}});
    canvas.textOut(110, 10, u"xyz"_s);
    // Xor from here on, so the last text and line combine with the gradient; a pixel written by
    // both bands would be flipped back and show as a difference.
    canvas.setPenMode(PenMode::Xor);
    canvas.setFont({.height = 22, .width = 8, .escapement = 0, .face = {}});
    canvas.textOut(2, 25, u"XOR"_s);
    canvas.moveTo(0, 79);
    canvas.lineTo(119, 0);
}

TEST(CanvasBand, TwoBandsDrawTheSamePixelsAsTheWholeImage)
{
    // The gradient start makes any pen mode that reads the picture, such as xor, depend on the
    // pixel it lands on.
    const QImage start = gradientImage(120, 80);
    QImage whole = start;
    {
        Canvas canvas(whole);
        drawScene(canvas);
    }
    // The splits include one-row bands at each end and the neighbouring rows 40 and 41.
    for (const int split : {1, 23, 40, 41, 79}) {
        QImage banded = start;
        {
            Canvas canvas(banded);
            // Each band covers rows from its first number up to but not including its second, and
            // each replays the whole scene, so correct clipping is what keeps the two halves from
            // overlapping or leaving gaps.
            Canvas upper(canvas, 0, split);
            drawScene(upper);
            Canvas lower(canvas, split, 80);
            drawScene(lower);
        }
        EXPECT_EQ(differingPixels(banded, whole), 0) << "split at row " << split;
    }
}

TEST(CanvasBand, WritesOnlyItsRowsAndStartsWithTheWholeCanvasState)
{
    QImage image = test::filledImage(40, 30, colors::Black);
    {
        Canvas canvas(image);
        canvas.setPenColor(colors::Red);
        canvas.setPenStyle(PenStyle::Dot);
        // The band is made after the pen changes and must start with them.
        Canvas band(canvas, 10, 20);
        EXPECT_EQ(band.penColor(), colors::Red);
        EXPECT_EQ(band.penStyle(), PenStyle::Dot);
        band.setPenStyle(PenStyle::Solid);
        band.setBrushStyle(BrushStyle::Solid);
        band.setBrushColor(colors::Blue);
        // The rectangle, the lines and the wide pen all reach over the full 30 rows, and the white
        // pixel at row 3 lies outside the band, yet only rows 10 to 19 may change; the blue fill
        // covers those rows across the whole width.
        band.rectangle(0, 0, 40, 30);
        band.moveTo(0, 0);
        band.lineTo(39, 29);
        band.setPixel(3, 3, colors::White);
        band.setPenWidth(7);
        band.moveTo(20, 0);
        band.lineTo(20, 29);
    }
    EXPECT_EQ(test::boundsOfNot(image, colors::Black), QRect(0, 10, 40, 10));
}

// A drawing of every kind of entity over 1000 x 800 units, some dashed, some on a hidden layer,
// arcs that cross zero degrees (their end angle is turned by the redraw) and arcs drawn as chords.
TDrawing mixedDrawing()
{
    TDrawing drawing;
    // Layer 1 is hidden, and the pen lambda puts every thirteenth entity of each kind on it.
    drawing.LayerAry = {makeDefaultLayer(u"0"_s), makeDefaultLayer(u"HIDDEN"_s)};
    drawing.LayerAry[1].visible = false;
    std::mt19937 rng(26);
    std::uniform_real_distribution<double> x(-50.0, 1050.0);
    std::uniform_real_distribution<double> y(-50.0, 850.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const ScreenColor colours[] = {colors::White, colors::Red, colors::Lime, colors::Aqua, colors::Yellow};
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Solid, PenStyle::Dot, PenStyle::DashDot};
    const auto pen = [&](auto& record, int k) {
        record.PenColor = colours[k % 5];
        record.PenStyle = styles[k % 4];
        record.layindex = static_cast<SmallInt>(k % 13 == 0 ? 1 : 0);
    };
    for (int k = 0; k < 400; ++k) {
        TAcadLineBlk line;
        line.st = {x(rng), y(rng), 0.0};
        // Every seventh line is 900 units long, so it crosses a large part of the view and of both
        // bands.
        const double length = k % 7 == 0 ? 900.0 : 2.0 + 60.0 * unit(rng);
        const double a = unit(rng) * 6.283185307179586;
        line.ed = {line.st.x + length * std::cos(a), line.st.y + length * std::sin(a), 0.0};
        pen(line, k);
        drawing.LineAry.push_back(line);
    }
    for (int k = 0; k < 150; ++k) {
        TCircleBlk circle;
        circle.center = {x(rng), y(rng), 0.0};
        // Every tenth circle has a radius of up to 400 units; the rest are up to about 40.
        circle.hankei = k % 10 == 0 ? 400.0 * unit(rng) : 0.2 + 40.0 * unit(rng);
        pen(circle, k);
        drawing.CircleAry.push_back(circle);
    }
    for (int k = 0; k < 150; ++k) {
        TArcBlk arc;
        arc.center = {x(rng), y(rng), 0.0};
        arc.hankei = 0.5 + 120.0 * unit(rng);
        arc.st = unit(rng) * 360.0;
        // Angles here are in degrees: every fifth arc spans half a degree, and the others get an
        // unrelated end, so some end before they start and cross zero.
        arc.ed = k % 5 == 0 ? arc.st + 0.5 : unit(rng) * 360.0;
        pen(arc, k);
        drawing.ArcAry.push_back(arc);
    }
    for (int k = 0; k < 60; ++k) {
        TTextBlk text;
        text.str = k % 3 == 0 ? u"Room %1\\PNorth"_s.arg(k) : u"Label %%C%1"_s.arg(k);
        text.mtflag = k % 3 == 0;
        text.pt10 = {x(rng), y(rng), 0.0};
        // Multiline texts get a unit direction at k × 0.3 rad in pt11; the others repeat their
        // insertion point.
        text.pt11 = text.mtflag ? TAcadPoint {std::cos(k * 0.3), std::sin(k * 0.3), 0.0} : text.pt10;
        text.code40 = 5.0 + 40.0 * unit(rng);
        text.code41 = 1.0;
        text.code44 = 1.0;
        text.code50 = k % 4 == 0 ? unit(rng) * 360.0 : 0.0;
        // code71 cycles through 1 to 9.
        text.code71 = static_cast<SmallInt>(1 + k % 9);
        text.PenColor = colours[k % 5];
        drawing.TextAry.push_back(text);
    }
    drawing.DrawExtents = {TAcadPoint {0.0, 0.0, 0.0}, TAcadPoint {1000.0, 800.0, 0.0}};
    return drawing;
}

struct ViewCase {
    const char* name;
    TAcadPoint centre;
    double viewWidth;
    int penWidth;
    bool drawAll;
    bool fast;
};

TEST(DrawDxfImage, TwoThreadsDrawTheSamePictureAsOne)
{
    // On one processor the banded path is not taken, so the comparison would prove nothing.
    if (std::thread::hardware_concurrency() < 2) {
        GTEST_SKIP() << "one processor: every redraw runs on one thread";
    }
    const ViewCase cases[] = {
        {"fitted", {500.0, 400.0, 0.0}, 1000.0, 1, true, false},
        {"fitted_view_tests", {500.0, 400.0, 0.0}, 1000.0, 1, false, false},
        {"zoomed", {300.0, 500.0, 0.0}, 180.0, 1, false, false},
        {"pan_preview", {480.0, 420.0, 0.0}, 1000.0, 1, false, true},
        {"wide_pen", {500.0, 400.0, 0.0}, 700.0, 4, false, false},
    };
    constexpr int Width = 240;
    constexpr int Height = 170;
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run gets its own drawing because the redraw changes arc end angles; comparing the
        // two drawings afterwards checks that both runs changed them the same way.
        TDrawing oneThread = mixedDrawing();
        TDrawing twoThreads = mixedDrawing();
        QImage expected = test::filledImage(Width, Height, colors::Black);
        QImage actual = expected;
        RedrawStats expectedStats;
        RedrawStats actualStats;
        int expectedCount = 0;
        int actualCount = 0;
        {
            Canvas canvas(expected);
            // The view height is 0.8 of its width, matching the 1000 × 800 extents; the reference
            // passes the largest size_t as the last argument, and the banded run below passes
            // zero.
            expectedCount = DrawDxfImage(oneThread, {}, c.centre, c.viewWidth, c.viewWidth * 0.8,
                colors::Black, c.penWidth, canvas, {Width / 2, Height / 2}, Width, Height, 0.95,
                ColourModeOwn, c.drawAll, c.fast, &expectedStats, RedrawTextWork, RedrawSegmentWork,
                std::numeric_limits<std::size_t>::max());
        }
        {
            Canvas canvas(actual);
            actualCount = DrawDxfImage(twoThreads, {}, c.centre, c.viewWidth, c.viewWidth * 0.8,
                colors::Black, c.penWidth, canvas, {Width / 2, Height / 2}, Width, Height, 0.95,
                ColourModeOwn, c.drawAll, c.fast, &actualStats, RedrawTextWork, RedrawSegmentWork, 0);
        }
        // The picture must hold over a thousand drawn pixels, so the comparison cannot pass on an
        // almost empty image.
        EXPECT_GT(test::countNot(expected, colors::Black), 1000);
        EXPECT_EQ(differingPixels(actual, expected), 0);
        EXPECT_EQ(actualCount, expectedCount);
        EXPECT_EQ(actualStats.textsSkipped, expectedStats.textsSkipped);
        EXPECT_EQ(actualStats.segmentsSkipped, expectedStats.segmentsSkipped);
        for (std::size_t i = 0; i < oneThread.ArcAry.size(); ++i) {
            EXPECT_EQ(twoThreads.ArcAry[i].ed, oneThread.ArcAry[i].ed) << "arc " << i;
        }
    }
}

TEST(DrawDxfImage, TwoThreadsLeaveOutWhatOneLeavesOutForWantOfWork)
{
    if (std::thread::hardware_concurrency() < 2) {
        GTEST_SKIP() << "one processor: every redraw runs on one thread";
    }
    // Segment budgets that run out part of the way through the lines, in the circles, in the
    // arcs, and not at all; the text budget runs out part of the way through the texts.
    for (const double segmentWork : {2000.0, 14000.0, 20000.0, 1.0e9}) {
        SCOPED_TRACE(segmentWork);
        QImage expected = test::filledImage(200, 160, colors::Black);
        QImage actual = expected;
        RedrawStats expectedStats;
        RedrawStats actualStats;
        // The reference run with the largest size_t draws first, into expected, and the banded run
        // with zero draws into actual; each gets a fresh drawing.
        for (const std::size_t bandedFrom : {std::numeric_limits<std::size_t>::max(), std::size_t {0}}) {
            const bool banded = bandedFrom == 0;
            TDrawing drawing = mixedDrawing();
            Canvas canvas(banded ? actual : expected);
            DrawDxfImage(drawing, {}, {500.0, 400.0, 0.0}, 1000.0, 800.0, colors::Black, 1, canvas, {100, 80},
                200, 160, 0.95, ColourModeOwn, true, false, banded ? &actualStats : &expectedStats, 200,
                segmentWork, bandedFrom);
        }
        EXPECT_EQ(differingPixels(actual, expected), 0);
        EXPECT_EQ(actualStats.segmentsSkipped, expectedStats.segmentsSkipped);
        EXPECT_EQ(actualStats.textsSkipped, expectedStats.textsSkipped);
        // A text budget of 200 must leave some texts out, so this case really exercises skipping.
        EXPECT_GT(expectedStats.textsSkipped, 0U);
        // Segments are skipped for every budget but the 1e9 one.
        EXPECT_EQ(expectedStats.segmentsSkipped > 0, segmentWork < 1.0e9);
    }
}

TEST(BandSplitRow, HalvesTheWorkOfTheEntitiesInTheRows)
{
    TDrawing drawing;
    // Lines at drawing y 0 .. 99, one unit per pixel with the view centre (y 50) at row 50: the
    // line at y shows in row 50 - (y - 50) = 100 - y. Three times the lines in the upper rows.
    for (int y = 0; y < 100; ++y) {
        // Lines at y 50 to 99 fall into rows 1 to 50 and weigh 192 each per row; the lower rows
        // get 64. The upper rows hold 9600 of 12800, so half the work, 6400, is reached near row
        // 6400 / 192 ≈ 33, inside the 31 to 36 accepted below.
        for (int k = 0; k < (y >= 50 ? 3 : 1) * 64; ++k) {
            TAcadLineBlk line;
            line.st = {0.0, y + 0.5, 0.0};
            drawing.LineAry.push_back(line);
        }
    }
    const int split = BandSplitRow(drawing, 0, 100, {0.0, 50.0, 0.0}, 1.0, {0, 50});
    EXPECT_GE(split, 31);
    EXPECT_LE(split, 36);
    // With no entities there is no work to weigh, and the split falls midway between rows 0 and
    // 100.
    EXPECT_EQ(BandSplitRow(TDrawing {}, 0, 100, {}, 1.0, {0, 50}), 50);
    // A band of a single row is expected to give 0.
    EXPECT_EQ(BandSplitRow(drawing, 20, 21, {0.0, 50.0, 0.0}, 1.0, {0, 50}), 0);
    // For the sub-band 60 to 100 the split must lie strictly between its edges.
    const int within = BandSplitRow(drawing, 60, 100, {0.0, 50.0, 0.0}, 1.0, {0, 50});
    EXPECT_GT(within, 60);
    EXPECT_LT(within, 100);
}

} // namespace
} // namespace zelkova
