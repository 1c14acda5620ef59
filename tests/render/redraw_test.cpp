#include <QImage>

#include <gtest/gtest.h>

#include "dxf/drawing_model.h"
#include "platform/canvas/canvas.h"
#include "render/offscreen_repaint.h"
#include "render/redraw.h"
#include "render/text_drawing.h"
#include "render/view_tests.h"
#include "tests/render/pixel_helpers.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::asciiArt;
using test::boundsOfNot;
using test::countNot;
using test::differingPixels;
using test::filledImage;
using test::pixelAt;

TLayer layer(const QString& name, bool visible)
{
    TLayer l = makeDefaultLayer(name);
    l.visible = visible;
    return l;
}

TAcadLineBlk line(TAcadPoint st, TAcadPoint ed, SmallInt layindex = 0, ScreenColor pen = colors::White)
{
    TAcadLineBlk l;
    l.st = st;
    l.ed = ed;
    l.layindex = layindex;
    l.PenColor = pen;
    return l;
}

TTextBlk text(const QString& s, TAcadPoint at, double height)
{
    TTextBlk t;
    t.str = s;
    t.pt10 = at;
    t.code40 = height;
    t.code41 = 1.0;
    t.PenColor = colors::White;
    return t;
}

// Draws the drawing into a 100 x 80 black image, the view 100 x 80 units about (50, 40) at one
// unit per pixel.
struct Drawn {
    QImage image;
    int count = 0;
};

Drawn draw(TDrawing& drawing, const QString& layerName = {}, bool drawAll = false, bool fast = false,
    int colourMode = ColourModeOwn)
{
    Drawn d {filledImage(100, 80, colors::Black), 0};
    Canvas canvas(d.image);
    d.count = DrawDxfImage(drawing, layerName, {50.0, 40.0, 0.0}, 100.0, 80.0, colors::Black, 1, canvas,
        {50, 40}, 100, 80, 1.0, colourMode, drawAll, fast);
    return d;
}

struct LayerCase {
    const char* name;
    QString layerName;
    bool drawAll;
    int expected;
};

TEST(DrawDxfImage, LayerFilterVisibilityAndViewTests)
{
    TDrawing drawing;
    drawing.LayerAry = {layer(u"A"_s, true), layer(u"B"_s, false)};
    drawing.LineAry = {
        line({10.0, 10.0, 0.0}, {20.0, 10.0, 0.0}, 0), // A, in view
        line({500.0, 10.0, 0.0}, {520.0, 10.0, 0.0}, 0), // A, out of view
        line({10.0, 30.0, 0.0}, {20.0, 30.0, 0.0}, 1), // B (switched off), in view
        line({10.0, 50.0, 0.0}, {20.0, 50.0, 0.0}, -1), // a layer not in the table counts as visible
    };
    const LayerCase cases[] = {
        {"all_visible_layers_in_view", QString(), false, 2},
        {"draw_all_skips_view_tests", QString(), true, 3},
        {"named_layer_alone_even_out_of_view", u"A"_s, false, 2},
        {"named_layer_even_when_off", u"B"_s, false, 1},
        {"unknown_name_draws_like_empty", u"Nope"_s, false, 2},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d = draw(drawing, c.layerName, c.drawAll);
        EXPECT_EQ(d.count, c.expected);
    }
    // Only what was counted is on the picture.
    const Drawn b = draw(drawing, u"B"_s);
    EXPECT_EQ(boundsOfNot(b.image, colors::Black), QRect(10, 50, 10, 1));
}

TEST(DrawDxfImage, InvisibleAndPaperSpaceEntitiesAreSkipped)
{
    TDrawing drawing;
    drawing.LineAry = {line({1.0, 1.0, 0.0}, {9.0, 1.0, 0.0}), line({1.0, 3.0, 0.0}, {9.0, 3.0, 0.0}),
        line({1.0, 5.0, 0.0}, {9.0, 5.0, 0.0})};
    drawing.LineAry[1].code60 = 1;
    drawing.LineAry[2].code67 = -1;
    TCircleBlk circle;
    circle.center = {50.0, 40.0, 0.0};
    circle.hankei = 5.0;
    circle.code67 = 1;
    drawing.CircleAry = {circle};
    EXPECT_EQ(draw(drawing).count, 1);
}

TEST(DrawDxfImage, FastFlagDrawsEveryOtherEntityAndNoText)
{
    TDrawing drawing;
    for (int i = 0; i < 5; ++i) {
        drawing.LineAry.push_back(line({10.0, 10.0 + 10 * i, 0.0}, {30.0, 10.0 + 10 * i, 0.0}));
    }
    drawing.TextAry = {text(u"HH"_s, {50.0, 40.0, 0.0}, 10.0)};
    const Drawn d = draw(drawing, {}, true, true);
    EXPECT_EQ(d.count, 3);
    EXPECT_EQ(countNot(d.image, colors::Black), 3 * 20) << asciiArt(d.image, 0).toStdString();
    for (const int row : {70, 50, 30}) { // y 10, 30, 50 turned downwards about 40
        EXPECT_EQ(pixelAt(d.image, 10, row), colors::White) << row;
    }
    EXPECT_EQ(draw(drawing, {}, true, false).count, 6);
}

TEST(DrawDxfImage, ColourModes)
{
    TDrawing drawing;
    drawing.LineAry = {line({10.0, 40.0, 0.0}, {20.0, 40.0, 0.0}, 0, colors::Black),
        line({30.0, 40.0, 0.0}, {40.0, 40.0, 0.0}, 0, colors::Red)};
    const Drawn own = draw(drawing);
    EXPECT_EQ(pixelAt(own.image, 10, 40), colors::White); // black on black becomes white
    EXPECT_EQ(pixelAt(own.image, 30, 40), colors::Red);
    const Drawn inverse = draw(drawing, {}, false, false, ColourModeInverse);
    EXPECT_EQ(pixelAt(inverse.image, 10, 40), colors::White);
    EXPECT_EQ(pixelAt(inverse.image, 30, 40), colors::White);
}

TEST(DrawDxfImage, ArcThroughZeroKeepsItsNormalisedEndAngle)
{
    TDrawing drawing;
    TArcBlk arc;
    arc.center = {50.0, 40.0, 0.0};
    arc.hankei = 20.0;
    arc.st = 350.0;
    arc.ed = 10.0;
    arc.PenColor = colors::White;
    drawing.ArcAry = {arc};
    const Drawn d = draw(drawing);
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(pixelAt(d.image, 70, 40), colors::White) << asciiArt(d.image, 0).toStdString();
    EXPECT_EQ(countNot(d.image.copy(0, 0, 60, 80), colors::Black), 0);
    EXPECT_DOUBLE_EQ(drawing.ArcAry[0].st, 350.0);
    EXPECT_DOUBLE_EQ(drawing.ArcAry[0].ed, 370.0);
}

TEST(DrawDxfImage, ArcsOfOneDegreeOrLessAreDrawnAsChords)
{
    // A radius of 100000 pixels: in the middle of a one-degree arc the chord lies 3.8 pixels
    // inside the arc. The view shows that middle.
    const auto middleColumn = [](double sweep) {
        TDrawing drawing;
        TArcBlk arc;
        arc.hankei = 100000.0;
        arc.st = 0.0;
        arc.ed = sweep;
        arc.PenColor = colors::White;
        drawing.ArcAry = {arc};
        QImage image = filledImage(40, 40, colors::Black);
        Canvas canvas(image);
        DrawDxfImage(drawing, {}, {99994.0, 872.6, 0.0}, 40.0, 40.0, colors::Black, 1, canvas, {20, 20}, 40,
            40, 1.0, ColourModeOwn, true, false);
        for (int x = 0; x < 40; ++x) {
            if (pixelAt(image, x, 20) != colors::Black) {
                return x;
            }
        }
        return -1;
    };
    EXPECT_LE(middleColumn(1.0), 19);
    EXPECT_GE(middleColumn(1.01), 21);
}

TEST(DrawDxfImage, ZeroViewDrawsNothingAndOneZeroSideScalesByOne)
{
    TDrawing drawing;
    drawing.LineAry = {line({40.0, 40.0, 0.0}, {60.0, 40.0, 0.0})};
    QImage image = filledImage(100, 80, colors::Black);
    {
        Canvas canvas(image);
        EXPECT_EQ(DrawDxfImage(drawing, {}, {50.0, 40.0, 0.0}, 0.0, 0.0, colors::Black, 1, canvas, {50, 40},
                      100, 80, 1.0, ColourModeOwn, true, false),
            0);
        EXPECT_EQ(DrawDxfImage(drawing, {}, {50.0, 40.0, 0.0}, 10.0, 10.0, colors::Black, 1, canvas, {50, 40},
                      100, 80, 0.0, ColourModeOwn, true, false),
            0);
    }
    EXPECT_EQ(countNot(image, colors::Black), 0);
    {
        // Height 0: one unit per pixel, divided by the fill factor 0.5: two units per pixel.
        Canvas canvas(image);
        EXPECT_EQ(DrawDxfImage(drawing, {}, {50.0, 40.0, 0.0}, 100.0, 0.0, colors::Black, 1, canvas, {50, 40},
                      100, 80, 0.5, ColourModeOwn, true, false),
            1);
    }
    EXPECT_EQ(boundsOfNot(image, colors::Black), QRect(45, 40, 10, 1));
}

TEST(ReplacePercentCodes, ReplacesTheControlCodesInOrder)
{
    const std::pair<QString, QString> cases[] = {
        {u"%%c25"_s, u"Φ25"_s},
        {u"%%C25"_s, u"Φ25"_s},
        {u"90%%d %%D"_s, u"90° °"_s},
        {u"%%p0.1%%P"_s, u"±0.1±"_s},
        {u"50%%%"_s, u"50%"_s},
        {u"50%"_s, u"50%"_s},
        {u"%%%c"_s, u"%Φ"_s},
        {u"no codes"_s, u"no codes"_s},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(ReplacePercentCodes(input), expected);
    }
}

TEST(DrawDxfImage, TextsAreDrawnWithCodesReplacedAndTheStoredStringKept)
{
    TDrawing coded;
    coded.TextAry = {text(u"%%c25"_s, {10.0, 30.0, 0.0}, 12.0)};
    TDrawing plain;
    plain.TextAry = {text(u"Φ25"_s, {10.0, 30.0, 0.0}, 12.0)};
    const Drawn a = draw(coded);
    const Drawn b = draw(plain);
    EXPECT_EQ(a.count, 1);
    EXPECT_GT(countNot(a.image, colors::Black), 20);
    EXPECT_EQ(differingPixels(a.image, b.image), 0);
    EXPECT_EQ(coded.TextAry[0].str, u"%%c25"_s);

    // Bit 1 of group 70 marks an invisible attribute; other bits do not hide it.
    TDrawing attributes;
    attributes.TextAry = {text(u"A"_s, {10.0, 30.0, 0.0}, 12.0), text(u"B"_s, {40.0, 30.0, 0.0}, 12.0)};
    attributes.TextAry[0].code70 = 1;
    attributes.TextAry[1].code70 = 2;
    const Drawn c = draw(attributes);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(countNot(c.image.copy(0, 0, 35, 80), colors::Black), 0);
}

// A drawing of many readable texts is drawn with a bounded text work; the texts left out are
// counted for the caller's notice. Texts below the minimum size are never counted.
TEST(DrawDxfImage, TextWorkIsBoundedAndTheTextsLeftOutCounted)
{
    TDrawing drawing;
    drawing.LayerAry.push_back(layer(u"0"_s, true));
    for (int i = 0; i < 100; ++i) {
        drawing.TextAry.push_back(
            text(u"AB"_s, {static_cast<double>(i % 10 * 10), static_cast<double>(i / 10 * 8), 0.0}, 6.0));
    }
    for (int i = 0; i < 50; ++i) {
        drawing.TextAry.push_back(text(u"tiny"_s, {50.0, 40.0, 0.0}, 0.5));
    }
    auto drawWith = [&](std::size_t work, RedrawStats& stats) {
        QImage image = filledImage(100, 80, colors::Black);
        Canvas canvas(image);
        const int count = DrawDxfImage(drawing, {}, {50.0, 40.0, 0.0}, 100.0, 80.0, colors::Black, 1, canvas,
            {50, 40}, 100, 80, 1.0, ColourModeOwn, false, false, &stats, work);
        EXPECT_EQ(count, 150);
        return image;
    };
    RedrawStats all {99};
    const QImage full = drawWith(RedrawTextWork, all);
    EXPECT_EQ(all.textsSkipped, 0u);
    RedrawStats some;
    const QImage part = drawWith(30 * TextWorkPerCall, some);
    EXPECT_EQ(some.textsSkipped, 70u);
    EXPECT_GT(countNot(part, colors::Black), 0);
    EXPECT_LT(countNot(part, colors::Black), countNot(full, colors::Black));

    // The off-screen repaint hands the count on.
    RedrawStats repaint;
    ViewerView view;
    view.g_cadpt = {50.0, 40.0, 0.0};
    view.g_cadw = 100.0;
    view.g_cadh = 80.0;
    OffscreenRepaint(drawing, view, 100, 80, true, false, &repaint);
    EXPECT_EQ(repaint.textsSkipped, 0u);
}

// A drawing of millions of long segments still draws in bounded time: past the segment work the
// rest are left out, counted for the caller's notice, and nothing after the first left out is drawn.
TEST(DrawDxfImage, SegmentWorkIsBoundedAndTheSegmentsLeftOutCounted)
{
    TDrawing drawing;
    drawing.LayerAry.push_back(layer(u"0"_s, true));
    for (int i = 0; i < 10; ++i) {
        const double y = 5.0 + 7.0 * i;
        drawing.LineAry.push_back(
            line({-1000.0, y, 0.0}, {1000.0, y, 0.0})); // crosses the image: 100 px at most
    }
    auto drawWith = [&](double work, RedrawStats& stats) {
        QImage image = filledImage(100, 80, colors::Black);
        Canvas canvas(image);
        const int count = DrawDxfImage(drawing, {}, {50.0, 40.0, 0.0}, 100.0, 80.0, colors::Black, 1, canvas,
            {50, 40}, 100, 80, 1.0, ColourModeOwn, false, false, &stats, RedrawTextWork, work);
        EXPECT_EQ(count, 10);
        return image;
    };
    RedrawStats all {99, 99};
    const QImage full = drawWith(RedrawSegmentWork, all);
    EXPECT_EQ(all.segmentsSkipped, 0u);
    // A line costs at most twice the image's width and height, plus one: three of them fit.
    RedrawStats some;
    const QImage part = drawWith(3 * (2.0 * (100 + 80) + 1.0), some);
    EXPECT_EQ(some.segmentsSkipped, 7u);
    EXPECT_GT(countNot(part, colors::Black), 0);
    EXPECT_EQ(countNot(part.copy(0, 0, 100, 60), colors::Black), 0); // rows 61, 68 and 75 hold the three
    EXPECT_LT(countNot(part, colors::Black), countNot(full, colors::Black));
}

TEST(ViewTests, InsideFirstThenEdgeCrossings)
{
    const TAcadBox view {{0.0, 0.0, 0.0}, {100.0, 50.0, 0.0}};
    EXPECT_TRUE(LineInView(line({10.0, 10.0, 0.0}, {20.0, 20.0, 0.0}), view));
    EXPECT_TRUE(LineInView(line({-50.0, 25.0, 0.0}, {150.0, 25.0, 0.0}), view)); // crosses through
    EXPECT_FALSE(LineInView(line({-50.0, 60.0, 0.0}, {150.0, 60.0, 0.0}), view));

    TCircleBlk circle;
    circle.center = {-10.0, 25.0, 0.0};
    circle.hankei = 20.0;
    EXPECT_TRUE(CircleInView(circle, view)); // its box crosses the left edge
    circle.center = {50.0, -1000.0, 0.0};
    circle.hankei = 5000.0;
    // Its box encloses the whole view while the centre lies outside: no edge crosses.
    EXPECT_FALSE(CircleInView(circle, view));

    TArcBlk arc;
    arc.center = {-20.0, 25.0, 0.0};
    arc.hankei = 30.0;
    arc.st = 0.0;
    arc.ed = 10.0;
    EXPECT_TRUE(ArcInView(arc, view)); // its start point is inside
    arc.st = 170.0;
    arc.ed = 190.0;
    EXPECT_FALSE(ArcInView(arc, view));
    // Through angle 0, its rightmost point just on the view's left edge: in view.
    arc.center = {-30.0, 25.0, 0.0};
    arc.st = 350.0;
    arc.ed = 10.0;
    EXPECT_TRUE(ArcInView(arc, view));
    arc.center = {-30.5, 25.0, 0.0}; // half a unit further left
    EXPECT_FALSE(ArcInView(arc, view));
    arc.center = {50.0, 79.0, 0.0}; // above the view, its lowest point a unit below the top edge
    arc.st = 260.0;
    arc.ed = 280.0;
    EXPECT_TRUE(ArcInView(arc, view));

    TTextBlk inside = text(u"AB"_s, {50.0, 25.0, 0.0}, 5.0);
    EXPECT_TRUE(TextInView(inside, view));
    TTextBlk leftOf = text(u"ABCDEFGH"_s, {-20.0, 25.0, 0.0}, 5.0);
    EXPECT_TRUE(TextInView(leftOf, view)); // its box reaches into the view
    TTextBlk below = text(u"AB"_s, {50.0, -100.0, 0.0}, 5.0);
    EXPECT_FALSE(TextInView(below, view));
}

TEST(OffscreenRepaint, BlackPictureWithAnAquaFrame)
{
    TDrawing drawing;
    drawing.LineAry = {line({0.0, 0.0, 0.0}, {10.0, 10.0, 0.0})};
    ViewerView view;
    view.g_cadpt = {5.0, 5.0, 0.0};
    view.g_cadw = 20.0;
    view.g_cadh = 20.0;
    const QImage image = OffscreenRepaint(drawing, view, 40, 30, true, false);
    ASSERT_EQ(image.size(), QSize(40, 30));
    for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(pixelAt(image, x, 0), colors::Aqua) << x;
        ASSERT_EQ(pixelAt(image, x, 29), colors::Aqua) << x;
    }
    for (int y = 0; y < 30; ++y) {
        ASSERT_EQ(pixelAt(image, 0, y), colors::Aqua) << y;
        ASSERT_EQ(pixelAt(image, 39, y), colors::Aqua) << y;
    }
    // The 20 units of the extents fill 95 % of the 30 rows: the diagonal from (-5, -5) to (5, 5)
    // about the centre runs from pixel (13, 22) to (27, 8), its end pixel left out.
    const QRect ink = boundsOfNot(image.copy(1, 1, 38, 28), colors::Black).translated(1, 1);
    EXPECT_EQ(ink, QRect(13, 9, 14, 14)) << asciiArt(image, 0).toStdString();
}

} // namespace
} // namespace zelkova
