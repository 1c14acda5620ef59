#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include "dxf/drawing_model.h"
#include "viewer/layer_list.h"
#include "viewer/view_gestures.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(WheelZoom, KeepsTheDrawingPointUnderTheCursor)
{
    const ZoomView start {{100.0, 50.0, 7.0}, 200.0, 100.0};
    const TAcadPoint m {130.0, 20.0, 0.0};
    const ZoomView in = WheelZoom(start, m, WheelUpFactor);
    EXPECT_DOUBLE_EQ(in.width, 100.0);
    EXPECT_DOUBLE_EQ(in.height, 50.0);
    EXPECT_DOUBLE_EQ(in.centre.x, 115.0); // m - 0.5 * (m - centre)
    EXPECT_DOUBLE_EQ(in.centre.y, 35.0);
    EXPECT_DOUBLE_EQ(in.centre.z, 7.0);
    // The offset of m from the centre halves with the size: m keeps its place in the image.
    EXPECT_DOUBLE_EQ((m.x - in.centre.x) / in.width, (m.x - start.centre.x) / start.width);
    const ZoomView back = WheelZoom(in, m, WheelDownFactor);
    EXPECT_DOUBLE_EQ(back.width, start.width);
    EXPECT_DOUBLE_EQ(back.centre.x, start.centre.x);
    EXPECT_DOUBLE_EQ(back.centre.y, start.centre.y);
}

TEST(ClassifyDrag, DirectionAndTheElevenPixelThreshold)
{
    struct Case {
        const char* name;
        QPoint up;
        DragGesture expected;
    };
    const QPoint down {100, 100};
    const Case cases[] = {
        {"right_down_zoom_window", {150, 130}, DragGesture::ZoomWindow},
        {"right_up_extents", {150, 70}, DragGesture::ZoomExtents},
        {"left_up_zoom_out", {50, 70}, DragGesture::ZoomOut},
        {"left_down_previous", {50, 130}, DragGesture::PreviousView},
        {"right_and_only_8_down_recentres", {150, 108}, DragGesture::Recentre},
        {"exactly_10_each_way_recentres", {110, 110}, DragGesture::Recentre},
        {"11_each_way_zooms", {111, 111}, DragGesture::ZoomWindow},
        {"a_click_recentres", {100, 100}, DragGesture::Recentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyDrag(down, c.up), c.expected);
    }
}

TEST(ApplyDrag, EachGestureGivesItsViewAndSavesOrNot)
{
    const ZoomView current {{50.0, 50.0, 0.0}, 100.0, 80.0};
    const ZoomView previous {{5.0, 6.0, 0.0}, 7.0, 8.0};
    const TAcadPoint a {10.0, 40.0, 0.0}; // press: upper left
    const TAcadPoint b {30.0, 20.0, 0.0}; // release: lower right
    const TAcadPoint min {-100.0, -50.0, 0.0};
    const TAcadPoint max {300.0, 150.0, 0.0};
    struct Case {
        const char* name;
        DragGesture gesture;
        ZoomView view;
        bool save;
        bool drawAll;
    };
    const Case cases[] = {
        {"zoom_window", DragGesture::ZoomWindow, {{20.0, 30.0, 0.0}, 20.0, 20.0}, true, false},
        {"extents", DragGesture::ZoomExtents, {{100.0, 50.0, 0.0}, 400.0, 200.0}, true, true},
        {"zoom_out", DragGesture::ZoomOut, {{50.0, 50.0, 0.0}, 200.0, 160.0}, true, false},
        {"previous", DragGesture::PreviousView, previous, false, false},
        {"recentre", DragGesture::Recentre, {{20.0, 30.0, 0.0}, 100.0, 80.0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DragOutcome outcome = ApplyDrag(c.gesture, current, previous, a, b, min, max);
        EXPECT_EQ(outcome.view, c.view);
        EXPECT_EQ(outcome.savePrevious, c.save);
        EXPECT_EQ(outcome.drawAll, c.drawAll);
    }
}

TEST(PanCentre, MovesByTheDisplacementAndKeepsZ)
{
    const TAcadPoint moved = PanCentre({10.0, 20.0, 3.0}, {5.0, 5.0, 0.0}, {8.0, 1.0, 0.0});
    EXPECT_EQ(moved, (TAcadPoint {7.0, 24.0, 3.0}));
}

TEST(StatusTexts, VisibleSizeAndCoordinates)
{
    EXPECT_EQ(VisibleSizeText(1200.0, 800.5), u"W= 1200.00 , H= 800.50"_s);
    EXPECT_EQ(CoordinateText(10.0, 5.0, {-1.005, 2.0, 0.0}), u"W= 10.00 , H= 5.00 - X= -1.00 , Y= 2.00"_s);
    // The read-out's scale is the redraw's for positive sizes, with no test for them.
    EXPECT_DOUBLE_EQ(ReadoutScale(400.0, 100.0, 200, 100, 0.5), 4.0);
    EXPECT_DOUBLE_EQ(ReadoutScale(-400.0, 100.0, 200, 100, 0.5), -4.0);
}

TLayer layer(const QString& name, bool visible)
{
    TLayer l = makeDefaultLayer(name);
    l.visible = visible;
    return l;
}

TAcadLineBlk line(const QString& layerName, TAcadPoint st, TAcadPoint ed)
{
    TAcadLineBlk l;
    l.layer = layerName;
    l.st = st;
    l.ed = ed;
    return l;
}

TCircleBlk circle(const QString& layerName, TAcadPoint centre, double radius)
{
    TCircleBlk c;
    c.layer = layerName;
    c.center = centre;
    c.hankei = radius;
    return c;
}

TEST(PickNearest, NearestWinsAndTiesGoToTheKindFoundFirst)
{
    TDrawing d;
    d.LayerAry = {layer(u"A"_s, true), layer(u"HIDDEN"_s, false)};
    // A line, a circle, an arc and a text all passing 5 units from p = (0, 5).
    d.LineAry = {line(u"A"_s, {-10.0, 0.0, 0.0}, {10.0, 0.0, 0.0})};
    d.CircleAry = {circle(u"A"_s, {0.0, -5.0, 0.0}, 5.0)};
    TArcBlk arc;
    arc.layer = u"A"_s;
    arc.center = {0.0, 15.0, 0.0};
    arc.hankei = 5.0;
    arc.st = 180.0; // the extent is not looked at
    arc.ed = 270.0;
    d.ArcAry = {arc};
    TTextBlk text;
    text.layer = u"A"_s;
    text.pt10 = {5.0, 5.0, 0.0};
    d.TextAry = {text};
    const TAcadPoint p {0.0, 5.0, 0.0};
    EXPECT_EQ(PickNearest(d, p).kind, PickKind::Line);
    d.LineAry.clear();
    EXPECT_EQ(PickNearest(d, p).kind, PickKind::Circle);
    d.CircleAry.clear();
    EXPECT_EQ(PickNearest(d, p).kind, PickKind::Arc);
    d.ArcAry.clear();
    const PickResult found = PickNearest(d, p);
    EXPECT_EQ(found.kind, PickKind::Text);
    EXPECT_EQ(found.index, 0);
    EXPECT_DOUBLE_EQ(found.distance, 5.0);
    // Hidden layers are never picked; nothing at all gives None.
    d.TextAry[0].layer = u"HIDDEN"_s;
    EXPECT_EQ(PickNearest(d, p).kind, PickKind::None);
}

TEST(PickNearest, ALineWhoseFootMissesTheSegmentIsNoCandidate)
{
    TDrawing d;
    d.LayerAry = {layer(u"A"_s, true)};
    d.LineAry = {
        line(u"A"_s, {0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}), line(u"A"_s, {0.0, 100.0, 0.0}, {20.0, 100.0, 0.0})};
    // Two units beyond the end of the first line: its foot misses, so the far line wins.
    const PickResult found = PickNearest(d, {12.0, 1.0, 0.0});
    EXPECT_EQ(found.kind, PickKind::Line);
    EXPECT_EQ(found.index, 1);
    EXPECT_NEAR(found.distance, 99.0, 1e-6); // the crossing of a two-million-unit perpendicular
    // There is no distance limit: a far point still picks.
    EXPECT_EQ(PickNearest(d, {5.0, -1e6, 0.0}).index, 0);
}

TEST(TextReferencePoint, Pt10UnlessAnAlignmentCodeIsSet)
{
    TTextBlk text;
    text.pt10 = {1.0, 2.0, 0.0};
    text.pt11 = {3.0, 4.0, 0.0};
    EXPECT_EQ(TextReferencePoint(text), text.pt10);
    text.code72 = 1;
    EXPECT_EQ(TextReferencePoint(text), text.pt11);
    text.code72 = 0;
    text.code73 = 2;
    EXPECT_EQ(TextReferencePoint(text), text.pt11);
}

TEST(PickStatusText, CircleArcAndTextTextsLineNone)
{
    TDrawing d;
    d.CircleAry = {circle(u"WALL"_s, {}, 25.0)};
    TArcBlk arc;
    arc.layer = u"ARC"_s;
    arc.hankei = 2.5;
    d.ArcAry = {arc};
    TTextBlk text;
    text.layer = u"T"_s;
    text.code40 = 3.5;
    text.str = u"%%c10 文字"_s;
    d.TextAry = {text};
    d.LineAry = {line(u"L"_s, {}, {1.0, 0.0, 0.0})};
    EXPECT_EQ(PickStatusText(d, {PickKind::Circle, 0, 0.0}), u"[WALL] 円半径 = 25.000"_s);
    EXPECT_EQ(PickStatusText(d, {PickKind::Arc, 0, 0.0}), u"[ARC] 円弧半径 = 2.500"_s);
    EXPECT_EQ(PickStatusText(d, {PickKind::Text, 0, 0.0}), u"[T] 文字高さ = 3.500 \"%%c10 文字\""_s);
    EXPECT_TRUE(PickStatusText(d, {PickKind::Line, 0, 0.0}).isEmpty());
    EXPECT_TRUE(PickStatusText(d, {}).isEmpty());
}

TEST(MeasureLine, LengthAndTheDistanceToTheLineMeasuredBefore)
{
    const TAcadLineBlk first = line(u"W"_s, {0.0, 0.0, 0.0}, {30.0, 0.0, 0.0});
    const TAcadLineBlk parallel = line(u"W"_s, {5.0, 10.0, 0.0}, {45.0, 10.0, 0.0});
    const TAcadLineBlk perpendicular = line(u"W"_s, {0.0, 0.0, 0.0}, {0.0, 40.0, 0.0});
    struct Case {
        const char* name;
        TAcadLineBlk picked;
        TAcadLineBlk before;
        QString expected;
    };
    const Case cases[] = {
        {"first_measure_length_alone", first, TAcadLineBlk {}, u"[W] 長さ = 30.000"_s},
        {"parallel_gives_the_spacing", parallel, first, u"[W] 長さ = 40.000 相互距離 = 10.000"_s},
        {"perpendicular_length_alone", perpendicular, first, u"[W] 長さ = 40.000"_s},
        // Slanted: measured from the start of the picked line along its own perpendicular.
        {"slanted_from_the_start", line(u"W"_s, {0.0, 5.0, 0.0}, {10.0, 15.0, 0.0}), first,
            u"[W] 長さ = 14.142 相互距離 = 7.071"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeasureText(c.picked.layer, MeasureLine(c.picked, c.before)), c.expected);
    }
}

// Layers named names in table order, each coloured by its place in the table, come out of the
// sort in each locale as that locale's collator orders them, ignoring case, equal names in table
// order (told by their colours).
void expectCollatorOrder(const QStringList& names, std::initializer_list<QLocale> locales)
{
    std::vector<LayerListItem> items;
    for (const QString& name : names) {
        items.push_back({name, static_cast<ScreenColor>(items.size()), true});
    }
    const QLocale before;
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<LayerListItem> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
            [&collator](const auto& a, const auto& b) { return collator.compare(a.name, b.name) < 0; });
        const std::vector<LayerListItem> sorted = SortedLayerItems(items);
        ASSERT_EQ(sorted.size(), expected.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            EXPECT_EQ(sorted[i].name, expected[i].name) << i;
            EXPECT_EQ(sorted[i].color, expected[i].color) << i;
        }
    }
    QLocale::setDefault(before);
}

TEST(LayerList, SortedByNameIgnoringCase)
{
    std::vector<LayerListItem> items {{u"B"_s, 1, true}, {u"a"_s, 2, false}, {u"C"_s, 3, true}};
    const std::vector<LayerListItem> sorted = SortedLayerItems(items);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].name, u"a"_s);
    EXPECT_FALSE(sorted[0].checked);
    EXPECT_EQ(sorted[1].name, u"B"_s);
    EXPECT_EQ(sorted[2].name, u"C"_s);
}

// The order of the sort keys is the collator's own, in the C locale and in a Japanese one.
TEST(LayerList, SortedAsTheCollatorComparesTheNames)
{
#ifdef _WIN32
    GTEST_SKIP() << "under Wine the sort keys (LCMapStringEx) put \"a\" before \"_x\", which the "
                    "comparison (CompareStringEx) puts after it";
#endif
    const QStringList names {u"wall"_s, u"Wall_2"_s, u"WALL"_s, u"壁"_s, u"かべ"_s, u"カベ"_s, u"10"_s,
        u"9"_s, u"-x"_s, u"_x"_s, u"x"_s, u"Ä"_s, u"a"_s, u"z"_s, u"~"_s, u""_s, u"Wall 2"_s};
    expectCollatorOrder(names, {QLocale::c(), QLocale(QLocale::Japanese, QLocale::Japan)});
}

// Names are sorted by weights of their characters taken from the collator, names with a
// character it gives no weight (half of a surrogate pair) by its keys, and the two merged: in
// locales whose collator pairs letters ("ch" in Czech, "aa" in Danish), cases them its own way
// (Turkish "I") or reads marks with the letter before them (accents, voiced and prolonged sound
// marks in Japanese), over names that differ only after the characters a key holds, names that
// begin other names and names equal but for case, the order is still the collator's, equal names
// in table order.
TEST(LayerList, SortedAsTheCollatorComparesInLocalesThatPairLetters)
{
#ifdef _WIN32
    GTEST_SKIP() << "under Wine the sort keys (LCMapStringEx) and the comparison (CompareStringEx) "
                    "disagree";
#endif
    QStringList names {u"ch"_s, u"h"_s, u"ca"_s, u"cz"_s, u"CH"_s, u"aa"_s, u"ab"_s, u"z"_s, u"I"_s, u"i"_s,
        u"ı"_s, u"LAYER_NAME_B"_s, u"layer_name_a"_s, u"LAYER_NA"_s, u"layer_na"_s, u"LAYER_NAM"_s,
        u"Layer_Name_A"_s, u"壁-1"_s, u"Wall-1"_s, u"Ä"_s, u"a b"_s, u"a-b"_s, u"a_b"_s, u"A.B"_s,
        u"e\u0301"_s, u"é"_s, u"f"_s, u"カー"_s, u"かあ"_s, u"かゝ"_s, u"ｶﾍﾞ"_s, u"カベ"_s, u"𠮷野"_s,
        u"吉野"_s};
    // And many names of a few letters, digits and signs, repeated, in a shuffled order.
    const QString letters = u"aAbChHiI0 9-_.z"_s;
    std::uint32_t seed = 7;
    for (int n = 0; n < 300; ++n) {
        QString name;
        seed = seed * 1664525u + 1013904223u;
        const int length = static_cast<int>(seed >> 28);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            name += letters[static_cast<qsizetype>((seed >> 24) % letters.size())];
        }
        names << name;
    }
    expectCollatorOrder(names,
        {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
            QLocale(QLocale::Czech, QLocale::CzechRepublic), QLocale(QLocale::Danish, QLocale::Denmark),
            QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::Japanese, QLocale::Japan)});
}

TEST(LayerList, SwatchBorderFromTheDisplayScaleAndWhiteSwatchesBlack)
{
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {40, 1}, {100, 1}, {125, 1}, {140, 1}, {150, 2},
        {175, 2}, {200, 2}, {225, 2}, {250, 2}, {300, 3}, {350, 4}};
    for (const auto& [scale, border] : cases) {
        EXPECT_EQ(SwatchBorder(scale), border) << scale << " %";
    }
    EXPECT_EQ(SwatchColour(colors::White), colors::Black);
    EXPECT_EQ(SwatchColour(colors::Red), colors::Red);
}

} // namespace
} // namespace zelkova
