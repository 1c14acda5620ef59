/*
 * Tests the block expansion that copies block definitions' lines, circles, arcs, texts and solids
 * into the drawing's own arrays. ExpandModelInserts expands references placed in the drawing,
 * ExpandBlocks adds dimension pictures and one further level of nested references, and
 * ExpandNestedInserts expands references held in BlkInsertAry. Copies are moved by base point,
 * scale and rotation, and on layer 0 or colour 0 they take the placing reference's layer, colour
 * and line type, adding that layer if needed. ExpandedRecordsHint predicts how many records the
 * expansion appends. Drawings are built from the helpers here and from
 * tests/dxf/drawing_fixtures.h.
 */
#include <gtest/gtest.h>

#include "dxf/block_expansion.h"
#include "dxf/point_arithmetic.h"
#include "tests/dxf/drawing_fixtures.h"

using namespace zelkova;
using namespace zelkova::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a layer from makeDefaultLayer with only its colour changed, so tests can tell layers
// apart by colour.
TLayer layer(const QString& name, SmallInt color)
{
    TLayer l = makeDefaultLayer(name);
    l.color = color;
    return l;
}

// A block definition on layer 0 with the given base point, which is subtracted from every record
// of the block before it is placed.
TBlockBlk definition(const QString& name, TAcadPoint base = {})
{
    TBlockBlk b;
    b.name = name;
    b.layer = u"0"_s;
    b.base = base;
    return b;
}

// A drawing reference on layer REF with line type DASHED and colour 1, so a copied record shows
// which of its attributes came from the reference and which from its own layer.
TInsertBlk reference(
    const QString& name, TAcadPoint base = {}, TAcadPoint scale = {1, 1, 1}, double rotate = 0)
{
    TInsertBlk r;
    r.name = name;
    r.layer = u"REF"_s;
    r.ltype = u"DASHED"_s;
    r.color = 1; // a reference's own colour is never used
    r.base = base;
    r.scale = scale;
    r.rotate = rotate;
    r.code210 = DefaultExtrusion;
    return r;
}

TAcadLineBlk blockLine(
    const QString& bname, TAcadPoint st, TAcadPoint ed, const QString& layerName = u"0"_s, SmallInt color = 7)
{
    TAcadLineBlk l = lineRecord(st, ed, layerName, color);
    l.bname = bname;
    return l;
}

// A drawing reference placed in a definition: the reader names the holding definition.
TInsertBlk nestedReference(const QString& name, const QString& holder, TAcadPoint base = {})
{
    TInsertBlk r = reference(name, base);
    r.layer = u"0"_s;
    r.ltype = u"BYLAYER"_s;
    r.dimBlkName = holder;
    return r;
}

TEST(PointArithmetic, Basics)
{
    EXPECT_EQ(AddPoints({1, 2, 3}, {10, 20, 30}), (TAcadPoint {11, 22, 33}));
    EXPECT_EQ(SubPoints({1, 2, 3}, {10, 20, 30}), (TAcadPoint {-9, -18, -27}));
    EXPECT_EQ(ScalePoint({1, 2, 3}, {-2, 3, 0}), (TAcadPoint {-2, 6, 0}));
    EXPECT_EQ(SubPointsXY({1, 2, 3}, {10, 20, 30}), (TAcadPoint {-9, -18, 3}));
    // Turning clockwise by a quarter turn sends (1, 0) to (0, -1); a negative angle turns the
    // other way, and z is never touched.
    expectPointNear(RotatePointCW({1, 0, 5}, HalfPi), {0, -1, 5}, 1e-15);
    expectPointNear(RotatePointCW({1, 0, 5}, -HalfPi), {0, 1, 5}, 1e-15);
}

TEST(ExpandModelInserts, MapsByBaseScaleAndRotation)
{
    TDrawing d;
    d.BlockAry.push_back(definition(u"A"_s, {1, 0, 0}));
    d.BlkLineAry.push_back(blockLine(u"A"_s, {2, 0, 0}, {1, 0, 4}));
    d.ModelInsertAry.push_back(reference(u"A"_s, {10, 5, 0}, {2, 2, 1}, 90));
    // The start (2, 0, 0) minus base (1, 0, 0) is (1, 0, 0), scaled by 2 to (2, 0, 0), turned 90
    // degrees to (0, 2, 0) and moved by (10, 5, 0) to (10, 7, 0).
    ExpandModelInserts(d);
    ASSERT_EQ(d.LineAry.size(), 1u);
    expectPointNear(d.LineAry[0].st, {10, 7, 0}, 1e-12);
    // The end (1, 0, 4) minus base is (0, 0, 4); z scale 1 keeps it, the turn leaves it, and the
    // move gives (10, 5, 4).
    expectPointNear(d.LineAry[0].ed, {10, 5, 4}, 1e-12); // z is scaled and moved, not turned
    EXPECT_EQ(d.LineAry[0].bname, u"A"_s) << "the copy keeps its block name";
}

TEST(ExpandModelInserts, MirroredScaleKeepsRadiiPositiveAndAnglesUnmirrored)
{
    TDrawing d;
    d.BlockAry.push_back(definition(u"A"_s));
    TCircleBlk circle = circleRecord({1, 0, 0}, 3);
    circle.bname = u"A"_s;
    d.BlkCircleAry.push_back(circle);
    TArcBlk arc = arcRecord({1, 0, 0}, 3, 10, 50);
    arc.bname = u"A"_s;
    d.BlkArcAry.push_back(arc);
    d.ModelInsertAry.push_back(reference(u"A"_s, {0, 0, 0}, {-2, 1, 1}, 30));
    ExpandModelInserts(d);
    ASSERT_EQ(d.CircleAry.size(), 1u);
    ASSERT_EQ(d.ArcAry.size(), 1u);
    // Radius 3 is scaled by the absolute x scale, giving 6 rather than -6.
    EXPECT_DOUBLE_EQ(d.CircleAry[0].hankei, 6.0);
    EXPECT_DOUBLE_EQ(d.ArcAry[0].hankei, 6.0);
    // The arc's angles are only turned by the reference's 30 degrees (10 to 40, 50 to 80), not
    // mirrored by the negative x scale.
    EXPECT_DOUBLE_EQ(d.ArcAry[0].st, 40.0);
    EXPECT_DOUBLE_EQ(d.ArcAry[0].ed, 80.0);
    // The centre (1, 0, 0) is mirrored to (-2, 0, 0) by the scale and then turned 30 degrees.
    const TAcadPoint mirroredCentre {-2 * std::cos(30 * DegToRad), -2 * std::sin(30 * DegToRad), 0};
    expectPointNear(d.CircleAry[0].center, mirroredCentre, 1e-12);
}

TEST(ExpandModelInserts, TextsScaleHeightButKeepRotation)
{
    TDrawing d;
    d.BlockAry.push_back(definition(u"A"_s));
    TTextBlk text = textRecord({1, 0, 0}, u"T"_s, 2.5);
    text.bname = u"A"_s;
    text.code50 = 30;
    text.pt11 = {2, 0, 0};
    d.BlkTextAry.push_back(text);
    text.mtflag = true;
    text.pt11 = {1, 0, 0}; // an MTEXT direction
    d.BlkTextAry.push_back(text);
    d.ModelInsertAry.push_back(reference(u"A"_s, {5, 5, 0}, {2, 2, 2}, 45));
    ExpandModelInserts(d);
    ASSERT_EQ(d.TextAry.size(), 2u);
    const double h = std::sqrt(2.0);
    // Height 2.5 is multiplied by scale 2, while the text's own angle of 30 degrees stays as
    // stored even though the reference turns by 45.
    EXPECT_DOUBLE_EQ(d.TextAry[0].code40, 5.0);
    EXPECT_DOUBLE_EQ(d.TextAry[0].code50, 30.0);
    // pt10 (1, 0, 0) scales to (2, 0, 0) and turns 45 degrees to (sqrt 2, sqrt 2), then moves by
    // (5, 5); pt11 (2, 0, 0) follows the same path to twice that offset.
    expectPointNear(d.TextAry[0].pt10, {5 + h, 5 + h, 0}, 1e-12);
    expectPointNear(d.TextAry[0].pt11, {5 + 2 * h, 5 + 2 * h, 0}, 1e-12);
    EXPECT_EQ(d.TextAry[1].pt11, (TAcadPoint {1, 0, 0})) << "an MTEXT direction is not moved";
}

TEST(ExpandModelInserts, LayerZeroAndByBlockTakeTheReferencesLayer)
{
    struct Case {
        const char* name;
        QString layer;
        SmallInt color;
        QString expectedLayer;
        SmallInt expectedColor;
        QString expectedLtype;
    };
    // Layer 0 or colour 0 sends the record to the reference's layer REF with that layer's colour 4
    // and the reference's DASHED line type; the reference's own colour 1 is never used. A record
    // with its own layer and colour keeps all three, including line type BYLAYER.
    const Case cases[] = {
        {"layer_zero", u"0"_s, 7, u"REF"_s, 4, u"DASHED"_s},
        {"by_block_colour", u"WALL"_s, 0, u"REF"_s, 4, u"DASHED"_s},
        {"own_layer_and_colour", u"WALL"_s, 1, u"WALL"_s, 1, u"BYLAYER"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        d.LayerAry = {layer(u"0"_s, 7), layer(u"REF"_s, 4), layer(u"WALL"_s, 2)};
        d.BlockAry.push_back(definition(u"A"_s));
        d.BlkLineAry.push_back(blockLine(u"A"_s, {0, 0, 0}, {1, 0, 0}, c.layer, c.color));
        TTextBlk text = textRecord({}, u"T"_s);
        text.bname = u"A"_s;
        text.layer = c.layer;
        text.color = c.color;
        d.BlkTextAry.push_back(text);
        TInsertBlk r = reference(u"A"_s);
        // code67 and extrusion are set apart from their defaults so the test can see that the
        // copies take them from the reference.
        r.code67 = 1;
        r.code210 = {0, 0, -1};
        d.ModelInsertAry.push_back(r);
        ExpandModelInserts(d);
        ASSERT_EQ(d.LineAry.size(), 1u);
        EXPECT_EQ(d.LineAry[0].layer, c.expectedLayer);
        EXPECT_EQ(d.LineAry[0].color, c.expectedColor);
        EXPECT_EQ(d.LineAry[0].ltype, c.expectedLtype);
        EXPECT_EQ(d.LineAry[0].code67, 1) << "space and extrusion always come from the reference";
        EXPECT_EQ(d.LineAry[0].code210, (TAcadPoint {0, 0, -1}));
        ASSERT_EQ(d.TextAry.size(), 1u);
        EXPECT_EQ(d.TextAry[0].layer, c.expectedLayer);
        EXPECT_EQ(d.TextAry[0].color, c.expectedColor);
        // REF already exists, so no case adds a layer.
        EXPECT_EQ(d.LayerAry.size(), 3u);
    }
}

TEST(ExpandModelInserts, MissingLayerIsAddedOnlyWhenARecordTakesIt)
{
    TDrawing d;
    d.LayerAry = {layer(u"0"_s, 7), layer(u"WALL"_s, 2)};
    d.BlockAry = {definition(u"KEEP"_s), definition(u"TAKE"_s)};
    d.BlkLineAry.push_back(blockLine(u"KEEP"_s, {}, {1, 0, 0}, u"WALL"_s, 2));
    d.BlkLineAry.push_back(blockLine(u"TAKE"_s, {}, {1, 0, 0}, u"0"_s, 7));
    TInsertBlk keep = reference(u"KEEP"_s);
    // KEEP's line stays on WALL, so layer NEW1 is never looked up and not added.
    keep.layer = u"NEW1"_s;
    TInsertBlk take = reference(u"TAKE"_s);
    // TAKE's line is on layer 0, so it moves to NEW2, which is missing and is appended as the
    // third layer.
    take.layer = u"NEW2"_s;
    d.ModelInsertAry = {keep, take};
    ExpandModelInserts(d);
    ASSERT_EQ(d.LayerAry.size(), 3u);
    EXPECT_EQ(d.LayerAry[2].Name, u"NEW2"_s);
    EXPECT_EQ(d.LineAry[1].color, 7) << "a layer added by the lookup has colour 7";
}

// Each reference looked its layer up by scanning the whole layer table, so a 1 MB drawing of
// 20000 layers and 20000 references took 100 s to prepare (found with zelkova-cli info while
// fuzzing the load). The colours must still be those of the first layer of each name, and a
// missing layer is added once, then found like the others.
TEST(ExpandModelInserts, ManyLayersAndReferences)
{
    constexpr int Count = 20000;
    TDrawing d;
    d.LayerAry.push_back(layer(u"0"_s, 7));
    for (int i = 0; i < Count; ++i) {
        // Colours run 1 to 200 by the layer's number, so each line's colour shows which layer was
        // found.
        d.LayerAry.push_back(layer(u"L%1"_s.arg(i), static_cast<SmallInt>(1 + i % 200)));
    }
    d.LayerAry.push_back(layer(u"L0"_s, 250)); // a second layer of a name does not count
    d.BlockAry = {definition(u"A"_s)};
    d.BlkLineAry = {blockLine(u"A"_s, {}, {1, 0, 0})};
    // References are pushed from the last layer down, so the line copied for layer Li sits at
    // index Count - 1 - i.
    for (int i = Count - 1; i >= 0; --i) {
        TInsertBlk r = reference(u"A"_s);
        r.layer = u"L%1"_s.arg(i);
        d.ModelInsertAry.push_back(r);
    }
    for (int i = 0; i < 2; ++i) {
        TInsertBlk r = reference(u"A"_s);
        r.layer = u"MISSING"_s;
        d.ModelInsertAry.push_back(r);
    }
    const std::size_t layersBefore = d.LayerAry.size();
    ExpandModelInserts(d);
    ASSERT_EQ(d.LineAry.size(), std::size_t {Count + 2});
    for (int i = 0; i < Count; ++i) {
        const TAcadLineBlk& line = d.LineAry[static_cast<std::size_t>(Count - 1 - i)];
        ASSERT_EQ(line.layer, u"L%1"_s.arg(i));
        ASSERT_EQ(line.color, 1 + i % 200) << "layer L" << i;
    }
    // Both references to MISSING get colour 7 from the layer added by the first of them; the
    // second finds it instead of adding another.
    EXPECT_EQ(d.LineAry[Count].color, 7);
    EXPECT_EQ(d.LineAry[Count + 1].color, 7);
    ASSERT_EQ(d.LayerAry.size(), layersBefore + 1);
    EXPECT_EQ(d.LayerAry.back().Name, u"MISSING"_s);
}

TEST(ExpandModelInserts, WhichReferencesAddWhat)
{
    TDrawing d;
    // Two definitions share the name A with different bases; only the first base (0, 0, 0) is
    // used, otherwise the copies would start near -90.
    d.BlockAry = {definition(u"A"_s, {0, 0, 0}), definition(u"A"_s, {100, 0, 0}), definition(u"B"_s)};
    d.BlkLineAry = {blockLine(u"A"_s, {0, 0, 0}, {1, 0, 0}), blockLine(u"B"_s, {0, 0, 0}, {0, 1, 0}),
        blockLine(u"A"_s, {5, 0, 0}, {6, 0, 0})};
    TInsertBlk invisible = reference(u"B"_s);
    invisible.code60 = 1;
    // The invisible reference (code60 = 1) and the reference to an undefined block add nothing.
    d.ModelInsertAry
        = {reference(u"A"_s, {10, 0, 0}), invisible, reference(u"MISSING"_s), reference(u"A"_s, {20, 0, 0})};
    ExpandModelInserts(d);
    // Two references to A, each copying both runs of A (the first definition's base point).
    ASSERT_EQ(d.LineAry.size(), 4u);
    // The line at 0 and the line at 5 are copied for each A reference, in definition order, giving
    // 10, 15, 20 and 25.
    EXPECT_EQ(d.LineAry[0].st, (TAcadPoint {10, 0, 0}));
    EXPECT_EQ(d.LineAry[1].st, (TAcadPoint {15, 0, 0}));
    EXPECT_EQ(d.LineAry[2].st, (TAcadPoint {20, 0, 0}));
    EXPECT_EQ(d.LineAry[3].st, (TAcadPoint {25, 0, 0}));
}

// A drawing reference to A, which holds a reference to B, which holds one to C.
TDrawing nestedDrawing()
{
    TDrawing d;
    d.BlockAry = {definition(u"A"_s), definition(u"B"_s), definition(u"C"_s)};
    d.BlockAry[0].InsertAry = {nestedReference(u"B"_s, u"A"_s, {1, 0, 0})};
    d.BlockAry[1].InsertAry = {nestedReference(u"C"_s, u"B"_s, {1, 0, 0})};
    d.BlkLineAry = {blockLine(u"A"_s, {0, 0, 0}, {0, 1, 0}), blockLine(u"B"_s, {0, 0, 0}, {0, 2, 0}),
        blockLine(u"C"_s, {0, 0, 0}, {0, 3, 0})};
    // The single drawing reference places A at (10, 0) with scale 2 and a 90 degree turn;
    // ExpandModelInserts copies A's line and ExpandBlocks goes on to B.
    d.ModelInsertAry = {reference(u"A"_s, {10, 0, 0}, {2, 2, 1}, 90)};
    return d;
}

TEST(ExpandBlocks, TwoLevelsOfNestingAndNotThree)
{
    TDrawing d = nestedDrawing();
    ExpandModelInserts(d);
    ExpandBlocks(d);
    ASSERT_EQ(d.LineAry.size(), 2u);
    // A at (10, 0), scaled 2 and turned 90 degrees.
    expectPointNear(d.LineAry[0].ed, {8, 0, 0}, 1e-12);
    // B inside A at (1, 0): placed at (10, 2), scale 2, turned 90 degrees.
    expectPointNear(d.LineAry[1].st, {10, 2, 0}, 1e-12);
    // B's line end (0, 2) scales to (0, 4), turns to (-4, 0) and moves to (10, 2), giving (6, 2).
    expectPointNear(d.LineAry[1].ed, {6, 2, 0}, 1e-12);
    ASSERT_EQ(d.BlkInsertAry.size(), 1u) << "B's own reference to C is never prepared";
    EXPECT_EQ(d.BlkInsertAry[0].name, u"B"_s);
    // B's stored reference has scale 1, so the expected scale and rotation are those of the
    // drawing reference to A.
    EXPECT_EQ(d.BlkInsertAry[0].scale, (TAcadPoint {2, 2, 1}));
    EXPECT_DOUBLE_EQ(d.BlkInsertAry[0].rotate, 90.0);
    EXPECT_EQ(d.BlkInsertAry[0].layer, u"REF"_s) << "a nested reference on layer 0 takes the placing one's";
    EXPECT_EQ(d.BlkInsertAry[0].dimBlkName, u"A"_s);
}

TEST(ExpandBlocks, InvisibleOrMissingPlacementLeavesNamedNestingOut)
{
    TDrawing d;
    d.BlockAry = {definition(u"A"_s), definition(u"B"_s)};
    d.BlockAry[0].InsertAry = {nestedReference(u"B"_s, u"A"_s)};
    d.BlkLineAry = {blockLine(u"B"_s, {0, 0, 0}, {0, 2, 0})};
    TInsertBlk invisible = reference(u"A"_s);
    invisible.code60 = 1;
    // Only the invisible reference places A, so B is reached neither directly nor through A.
    d.ModelInsertAry = {invisible};
    ExpandModelInserts(d);
    ExpandBlocks(d);
    EXPECT_TRUE(d.BlkInsertAry.empty());
    EXPECT_TRUE(d.LineAry.empty());
}

// A dimension's anonymous block: lines, two solid arrowheads, a text, a circle and a reference
// to an arrowhead block, all on their own layers and at drawing coordinates.
TDrawing dimensionDrawing()
{
    TDrawing d;
    d.LayerAry = {layer(u"0"_s, 7), layer(u"DIM"_s, 3)};
    // The *D1 definition's base (50, 50) is not applied to the dimension picture, which is why
    // copied coordinates equal those stored in the block.
    d.BlockAry = {definition(u"*D1"_s, {50, 50, 0}), definition(u"_ARROW"_s)};
    d.BlockAry[0].layer = u"DIM"_s;
    d.BlockAry[0].ltype = u"BYLAYER"_s;
    d.BlockAry[0].InsertAry = {nestedReference(u"_ARROW"_s, u"*D1"_s, {30, 40, 0})};
    d.BlkLineAry = {blockLine(u"*D1"_s, {0, 0, 0}, {10, 0, 0}, u"DIM"_s, 3),
        blockLine(u"*D1"_s, {0, 0, 0}, {0, 5, 0}, u"DIM"_s, 3), blockLine(u"_ARROW"_s, {0, 0, 0}, {1, 1, 0})};
    TSolidBlk arrow;
    arrow.bname = u"*D1"_s;
    arrow.layer = u"DIM"_s;
    arrow.ltype = u"BYLAYER"_s;
    arrow.color = 3;
    arrow.p1 = {0, 0, 0};
    arrow.p2 = {1, 0.2, 0};
    arrow.p3 = {1, -0.2, 0};
    // Two solids are stored so the test can count three edge lines per solid.
    d.BlkSolidAry = {arrow, arrow};
    TTextBlk text = textRecord({5, 1, 0}, u"10"_s);
    text.bname = u"*D1"_s;
    d.BlkTextAry = {text};
    TCircleBlk circle = circleRecord({0, 0, 0}, 1);
    circle.bname = u"*D1"_s;
    d.BlkCircleAry = {circle};
    TDimensionBlk dimension;
    dimension.dimblkName = u"*D1"_s;
    d.DimensionAry = {dimension};
    return d;
}

TEST(ExpandBlocks, DimensionPictureWithSolids)
{
    TDrawing d = dimensionDrawing();
    ExpandBlocks(d);
    // Two lines, three per solid, then the arrowhead reference's line.
    ASSERT_EQ(d.LineAry.size(), 2u + 6u + 1u);
    EXPECT_EQ(d.LineAry[0].ed, (TAcadPoint {10, 0, 0})) << "at the coordinates stored in the block";
    // Index 2 is the first solid's first edge, p1 to p2; index 4 is its closing edge back to p1.
    EXPECT_EQ(d.LineAry[2].st, (TAcadPoint {0, 0, 0}));
    EXPECT_EQ(d.LineAry[2].ed, (TAcadPoint {1, 0.2, 0}));
    EXPECT_EQ(d.LineAry[4].ed, (TAcadPoint {0, 0, 0}));
    EXPECT_EQ(d.LineAry[2].layer, u"DIM"_s);
    EXPECT_EQ(d.LineAry[2].color, 3);
    EXPECT_EQ(d.LineAry[2].bname, u"*D1"_s);
    EXPECT_EQ(d.LineAry[2].code210, (TAcadPoint {})) << "solid edges carry nothing else";
    ASSERT_EQ(d.TextAry.size(), 1u);
    EXPECT_EQ(d.TextAry[0].pt10, (TAcadPoint {5, 1, 0}));
    EXPECT_TRUE(d.CircleAry.empty()) << "a dimension picture's circles are not copied";
    // The arrowhead block, placed by the reference stored in the picture at (30, 40).
    ASSERT_EQ(d.BlkInsertAry.size(), 1u);
    EXPECT_EQ(d.BlkInsertAry[0].layer, u"DIM"_s) << "layer 0 takes the anonymous definition's layer";
    EXPECT_EQ(d.BlkInsertAry[0].color, 3);
    // Index 8 follows the two lines and six solid edges; _ARROW's line (0, 0)-(1, 1) is moved by
    // the reference at (30, 40).
    EXPECT_EQ(d.LineAry[8].st, (TAcadPoint {30, 40, 0}));
    EXPECT_EQ(d.LineAry[8].ed, (TAcadPoint {31, 41, 0}));
    EXPECT_EQ(d.LineAry[8].layer, u"DIM"_s);
}

TEST(ExpandNestedInserts, AnonymousHoldersCountOnlyForDimensions)
{
    struct Case {
        const char* name;
        QString holder;
        bool withDimension;
        std::size_t lines;
    };
    // A reference held by an anonymous *U block is expanded only when no dimension exists; once a
    // dimension names *D1, only the *D1 holder and named holders are expanded.
    const Case cases[] = {
        {"named_holder", u"A"_s, true, 1},
        {"anonymous_holder_without_dimensions", u"*U1"_s, false, 1},
        {"anonymous_holder_of_another_picture", u"*U1"_s, true, 0},
        {"dimension_picture_holder", u"*D1"_s, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        d.BlockAry = {definition(u"X"_s)};
        d.BlkLineAry = {blockLine(u"X"_s, {0, 0, 0}, {1, 0, 0})};
        d.BlkInsertAry = {nestedReference(u"X"_s, c.holder)};
        if (c.withDimension) {
            TDimensionBlk dimension;
            dimension.dimblkName = u"*D1"_s;
            d.DimensionAry = {dimension};
        }
        ExpandNestedInserts(d);
        EXPECT_EQ(d.LineAry.size(), c.lines);
    }
}

TEST(ExpandedRecordsHint, CountsWhatTheExpansionAppends)
{
    struct Case {
        const char* name;
        TDrawing drawing;
    };
    TDrawing twoReferences = nestedDrawing();
    // Duplicating the drawing reference doubles every count, and the reference to MISSING must add
    // nothing to the hint.
    twoReferences.ModelInsertAry.push_back(twoReferences.ModelInsertAry[0]);
    twoReferences.ModelInsertAry.push_back(reference(u"MISSING"_s));
    TDrawing anonymousHolder = dimensionDrawing();
    // Renaming *D1 to *U7 makes the picture an ordinary anonymous block placed by the drawing, no
    // longer reached through the dimension.
    anonymousHolder.BlockAry[0].name = u"*U7"_s;
    anonymousHolder.ModelInsertAry = {reference(u"*U7"_s, {5, 5, 0})};
    const Case cases[] = {
        {"nested", nestedDrawing()},
        {"two_references_and_a_missing_one", twoReferences},
        {"dimension_picture", dimensionDrawing()},
        {"anonymous_holder_placed_by_the_drawing", anonymousHolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d = c.drawing;
        // The hint is taken before expansion and must equal what ExpandModelInserts followed by
        // ExpandBlocks append to each array.
        const ExpansionCounts hint = ExpandedRecordsHint(d);
        EXPECT_EQ(d.LayerAry.size(), c.drawing.LayerAry.size()) << "the hint adds no layer";
        ExpandModelInserts(d);
        ExpandBlocks(d);
        EXPECT_EQ(hint.lines, d.LineAry.size());
        EXPECT_EQ(hint.circles, d.CircleAry.size());
        EXPECT_EQ(hint.arcs, d.ArcAry.size());
        EXPECT_EQ(hint.texts, d.TextAry.size());
        EXPECT_EQ(hint.nestedReferences, d.BlkInsertAry.size());
        EXPECT_EQ(hint.total(), hint.lines + hint.circles + hint.arcs + hint.texts + hint.nestedReferences);
    }
}

} // namespace
