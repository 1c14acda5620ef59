/*
 * Tests for the passes that turn the polylines, block polylines, 3DFACE records, solids and
 * leaders of a TDrawing into line and arc records. Each test builds a drawing in memory, runs one
 * pass, and checks the number of segments, their end points and angles, and the fields copied from
 * the source record. DrawingSegmentsHint is read before the pass, and its counts must be at least
 * the numbers of lines and arcs the pass then adds. The scan-position cases check how polyline
 * vertices are matched by their ihand tag when the vertex table is out of order.
 */
#include <vector>

#include <gtest/gtest.h>

#include "dxf/polyline_segments.h"
#include "tests/dxf/drawing_fixtures.h"

using namespace zelkova;
using namespace zelkova::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A 2D vertex with its bulge; addPolyline always stores z as 0.
struct Vertex {
    double x, y, bulge;
};

// Appends a polyline with its vertices, as the reader leaves them: the polyline's ihand is its
// index, and the vertices are tagged with it.
void addPolyline(std::vector<TLwpBlk>& polylines, std::vector<TLwpVer>& vertexTable, SmallInt flags,
    const std::vector<Vertex>& vertices)
{
    // Every field gets a distinct non-default value, so the copy checks below can tell a copied
    // field from a default one.
    TLwpBlk p;
    p.bname = u"BLK"_s;
    p.layer = u"P"_s;
    p.ltype = u"CENTER"_s;
    p.color = 3;
    p.code67 = 1;
    p.code70 = flags;
    p.code210 = DefaultExtrusion;
    // The ihand is read before push_back, so the first polyline gets 0, the second 1, and so on.
    p.ihand = static_cast<std::int32_t>(polylines.size());
    for (const Vertex& v : vertices) {
        vertexTable.push_back({p.ihand, {v.x, v.y, 0}, v.bulge});
    }
    polylines.push_back(p);
}

// Unit square with every bulge 0, so it yields only straight sides.
const std::vector<Vertex> Square {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(PolylinesToSegments, CountsByShape)
{
    struct Case {
        const char* name;
        SmallInt flags;
        std::vector<Vertex> vertices;
        std::size_t lines, arcs;
    };
    // Closed square: 4 sides; open square: 3. Bulge 1 is a half circle. For the closed two-vertex
    // case, the closing side (2,0)->(0,0) takes the bulge 1 of the last vertex and becomes an arc,
    // while the first side stays a line.
    const Case cases[] = {
        {"closed_rectangle", 1, Square, 4, 0},
        {"open_rectangle", 0, Square, 3, 0},
        {"half_circle", 0, {{0, 0, 1}, {2, 0, 0}}, 0, 1},
        {"flat_bulge_becomes_a_chord", 0, {{0, 0, 0.004}, {2, 0, 0}}, 1, 0},
        {"bulge_just_over_a_degree", 0, {{0, 0, 0.008}, {2, 0, 0}}, 0, 1},
        {"closing_segment_takes_the_last_bulge", 1, {{0, 0, 0}, {2, 0, 1}}, 1, 1},
        {"one_vertex_closed_on_itself", 1, {{3, 3, 0}}, 1, 0},
        {"no_vertices", 1, {}, 0, 0},
        {"polyface_mesh", 64, Square, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        addPolyline(d.LwpAry, d.LwpVerAry, c.flags, c.vertices);
        // Taken before the pass, because the pass appends to the line and arc tables.
        const SegmentCounts hint = DrawingSegmentsHint(d);
        PolylinesToSegments(d);
        EXPECT_EQ(d.LineAry.size(), c.lines);
        EXPECT_EQ(d.ArcAry.size(), c.arcs);
        EXPECT_GE(hint.lines, c.lines);
        EXPECT_GE(hint.arcs, c.arcs);
    }
}

TEST(PolylinesToSegments, RecordsCopyThePolylinesFields)
{
    TDrawing d;
    addPolyline(d.LwpAry, d.LwpVerAry, 0, {{0, 0, 0}, {2, 0, 1}, {4, 0, 0}});
    // A non-default extrusion, to show that the segments copy it from the polyline.
    d.LwpAry[0].code210 = {0, 0, -1};
    PolylinesToSegments(d);
    ASSERT_EQ(d.LineAry.size(), 1u);
    ASSERT_EQ(d.ArcAry.size(), 1u);
    const TAcadLineBlk& line = d.LineAry[0];
    EXPECT_EQ(line.st, (TAcadPoint {0, 0, 0}));
    EXPECT_EQ(line.ed, (TAcadPoint {2, 0, 0}));
    EXPECT_EQ(line.bname, u"BLK"_s);
    EXPECT_EQ(line.layer, u"P"_s);
    EXPECT_EQ(line.ltype, u"CENTER"_s);
    EXPECT_EQ(line.color, 3);
    EXPECT_EQ(line.code67, 1);
    EXPECT_EQ(line.code210, (TAcadPoint {0, 0, -1}));
    EXPECT_EQ(line.code60, 0);
    const TArcBlk& arc = d.ArcAry[0];
    // The second side runs from (2,0) to (4,0) with bulge 1: a half circle centred at their
    // midpoint (3,0), with radius 1 and angles 180 to 0.
    expectPointNear(arc.center, {3, 0, 0});
    EXPECT_DOUBLE_EQ(arc.hankei, 1.0);
    EXPECT_DOUBLE_EQ(arc.st, 180.0);
    EXPECT_DOUBLE_EQ(arc.ed, 0.0);
    EXPECT_EQ(arc.bname, u"BLK"_s);
    EXPECT_EQ(arc.code67, 1);
    EXPECT_EQ(arc.code210, (TAcadPoint {0, 0, -1}));
}

TEST(PolylinesToSegments, FlatBulgeChordRunsFromTheStartAngle)
{
    TDrawing d;
    // The small negative bulge falls under the chord rule of the flat-bulge case, so the result is
    // a line, not an arc.
    addPolyline(d.LwpAry, d.LwpVerAry, 0, {{0, 0, -0.004}, {2, 0, 0}});
    PolylinesToSegments(d);
    ASSERT_EQ(d.LineAry.size(), 1u);
    // A negative bulge swaps the angles: the chord runs from the end vertex to the start vertex.
    expectPointNear(d.LineAry[0].st, {2, 0, 0}, 1e-9);
    expectPointNear(d.LineAry[0].ed, {0, 0, 0}, 1e-9);
}

TEST(PolylinesToSegments, PolygonMeshDrawsTheMDirection)
{
    struct Case {
        const char* name;
        SmallInt flags, m, n;
        int vertices;
        std::size_t lines;
    };
    // A 3-by-4 mesh draws 4 chains of 3 vertices: 8 lines, or 12 when closed. With 10 vertices,
    // columns 0 and 1 keep 3 vertices and columns 2 and 3 keep 2, giving 2+2+1+1 = 6.
    const Case cases[] = {
        {"mesh_3_by_4", 16, 3, 4, 12, 8},
        {"mesh_3_by_4_closed", 16 | 1, 3, 4, 12, 12},
        {"mesh_with_the_polyface_flag_too", 16 | 64, 3, 4, 12, 8},
        {"missing_vertices_add_nothing", 16, 3, 4, 10, 6},
        {"counts_far_beyond_the_vertices", 16 | 1, 32000, 32000, 5, 5},
        {"negative_counts", 16 | 1, -3, -4, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> grid;
        // Vertex i sits at (i % 4, i / 4), so with n = 4 each chain i, i+4, i+8 keeps a constant
        // x.
        for (int i = 0; i < c.vertices; ++i) {
            grid.push_back({double(i % 4), double(i / 4), 0});
        }
        TDrawing d;
        addPolyline(d.LwpAry, d.LwpVerAry, c.flags, grid);
        d.LwpAry[0].code71 = c.m;
        d.LwpAry[0].code72 = c.n;
        const SegmentCounts hint = DrawingSegmentsHint(d);
        PolylinesToSegments(d);
        EXPECT_EQ(d.LineAry.size(), c.lines);
        EXPECT_GE(hint.lines, c.lines);
        EXPECT_TRUE(d.ArcAry.empty());
    }
}

TEST(PolylinesToSegments, MeshChainsFollowColumns)
{
    std::vector<Vertex> grid;
    for (int i = 0; i < 12; ++i) {
        grid.push_back({double(i % 4), double(i / 4), 0});
    }
    TDrawing d;
    addPolyline(d.LwpAry, d.LwpVerAry, 16 | 1, grid);
    d.LwpAry[0].code71 = 3;
    d.LwpAry[0].code72 = 4;
    PolylinesToSegments(d);
    ASSERT_EQ(d.LineAry.size(), 12u);
    // Column 0: (0,0) -> (0,1) -> (0,2), closed back to (0,0).
    EXPECT_EQ(d.LineAry[0].st, (TAcadPoint {0, 0, 0}));
    EXPECT_EQ(d.LineAry[0].ed, (TAcadPoint {0, 1, 0}));
    EXPECT_EQ(d.LineAry[1].ed, (TAcadPoint {0, 2, 0}));
    EXPECT_EQ(d.LineAry[2].st, (TAcadPoint {0, 2, 0}));
    EXPECT_EQ(d.LineAry[2].ed, (TAcadPoint {0, 0, 0}));
    // The fourth line starts column 1, so columns come out one after another, with their closing
    // sides included.
    EXPECT_EQ(d.LineAry[3].st, (TAcadPoint {1, 0, 0}));
}

TEST(PolylineVertices, ScanPositionRules)
{
    // Each polyline is listed with the ihand tags of the vertex table; the result is the number
    // of vertices each polyline got, read off the segments of open polylines.
    struct Case {
        const char* name;
        std::vector<std::int32_t> polylineOrder; // ihand of each polyline, in table order
        std::vector<SmallInt> visible;
        std::vector<std::int32_t> vertexTags;
        std::vector<std::size_t> segmentsPerPolyline;
    };
    // Open polylines give one segment fewer than their vertex count. In "in_order", tags 0,0,0,1,1
    // give polyline 0 three vertices (2 segments) and polyline 1 two (1 segment). In "split_run",
    // only the first run 0,0 counts, so the later 0,0,0 adds nothing.
    const Case cases[] = {
        {"in_order", {0, 1}, {0, 0}, {0, 0, 0, 1, 1}, {2, 1}},
        {"split_run_uses_only_the_first", {0, 1}, {0, 0}, {0, 0, 1, 1, 0, 0, 0}, {1, 1}},
        {"vertices_before_the_scan_position_are_lost", {1, 0, 2}, {0, 0, 0}, {0, 0, 1, 1, 2, 2}, {1, 0, 1}},
        {"run_at_the_end_keeps_the_position", {1, 0}, {0, 0}, {0, 0, 1, 1}, {1, 1}},
        {"invisible_polyline_keeps_the_position", {0, 1}, {1, 0}, {0, 0, 1, 1, 1}, {0, 2}},
        {"no_vertices_keeps_the_position", {5, 0, 1}, {0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        // The layer holds the polyline's table index, so each line's layer tells which polyline
        // made it.
        for (std::size_t i = 0; i < c.polylineOrder.size(); ++i) {
            TLwpBlk p;
            p.ihand = c.polylineOrder[i];
            p.code60 = c.visible[i];
            p.layer = QString::number(i);
            d.LwpAry.push_back(p);
        }
        double x = 0;
        // x grows by 1 per vertex, so no two vertices coincide.
        for (std::int32_t tag : c.vertexTags) {
            d.LwpVerAry.push_back({tag, {x, 0, 0}, 0});
            x += 1;
        }
        PolylinesToSegments(d);
        std::vector<std::size_t> perPolyline(c.polylineOrder.size(), 0);
        for (const TAcadLineBlk& line : d.LineAry) {
            ++perPolyline[static_cast<std::size_t>(line.layer.toInt())];
        }
        EXPECT_EQ(perPolyline, c.segmentsPerPolyline);
    }
}

// Block polylines keep even flat bulges as arcs, skip both mesh kinds, and leave the extrusion of
// their segments at its default.
TEST(BlockPolylinesToSegments, ArcsStayArcsAndMeshesAreLeftOut)
{
    struct Case {
        const char* name;
        SmallInt flags;
        std::vector<Vertex> vertices;
        std::size_t lines, arcs;
    };
    const Case cases[] = {
        {"closed_rectangle", 1, Square, 4, 0},
        {"flat_bulge_stays_an_arc", 0, {{0, 0, 0.004}, {2, 0, 0}}, 0, 1},
        {"bulge_just_over_a_degree", 0, {{0, 0, 0.008}, {2, 0, 0}}, 0, 1},
        {"polygon_mesh", 16, Square, 0, 0},
        {"polyface_mesh", 64, Square, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        addPolyline(d.BlkLwpAry, d.BlkLwpVerAry, c.flags, c.vertices);
        // A non-default extrusion that the block segments must not carry over.
        d.BlkLwpAry[0].code210 = {0, 0, -1};
        BlockPolylinesToSegments(d);
        EXPECT_EQ(d.BlkLineAry.size(), c.lines);
        EXPECT_EQ(d.BlkArcAry.size(), c.arcs);
        // The block pass writes only the Blk tables, so the drawing's own line table stays empty.
        EXPECT_TRUE(d.LineAry.empty());
        for (const TAcadLineBlk& line : d.BlkLineAry) {
            EXPECT_EQ(line.bname, u"BLK"_s);
            EXPECT_EQ(line.code67, 1);
            EXPECT_EQ(line.code210, (TAcadPoint {})) << "no extrusion for block segments";
        }
        for (const TArcBlk& arc : d.BlkArcAry) {
            EXPECT_EQ(arc.color, 3);
            EXPECT_EQ(arc.code210, (TAcadPoint {}));
        }
    }
}

TEST(FacesToSegments, OutlineOfTheCorners)
{
    struct Case {
        const char* name;
        SmallInt count, code60;
        std::size_t lines;
    };
    // count says how many of the four stored corners are used; code60 set to 1 hides the face.
    const Case cases[] = {
        {"triangle", 3, 0, 3},
        {"quadrilateral", 4, 0, 4},
        {"invisible", 4, 1, 0},
        {"no_corners", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        TFaceBlk f;
        f.layer = u"F"_s;
        f.ltype = u"DOT"_s;
        f.color = 2;
        f.code67 = 1;
        f.pt = {TAcadPoint {0, 0, 0}, TAcadPoint {1, 0, 0}, TAcadPoint {1, 1, 0}, TAcadPoint {0, 1, 0}};
        f.count = c.count;
        f.code60 = c.code60;
        d.FaceAry.push_back(f);
        FacesToSegments(d);
        ASSERT_EQ(d.LineAry.size(), c.lines);
        if (c.lines > 0) {
            // The last side closes the outline from corner count-1 back to corner 0.
            EXPECT_EQ(d.LineAry.back().ed, (TAcadPoint {0, 0, 0}));
            EXPECT_EQ(d.LineAry.back().st, f.pt[static_cast<std::size_t>(c.count - 1)]);
            EXPECT_EQ(d.LineAry[0].layer, u"F"_s);
            EXPECT_EQ(d.LineAry[0].ltype, u"DOT"_s);
            EXPECT_EQ(d.LineAry[0].code67, 1);
            EXPECT_EQ(d.LineAry[0].code210, (TAcadPoint {}));
        }
    }
}

// Minimal 3DFACE records (no corner read) made the pass grow the segment table by four entries
// per face, past the room the load had reserved: a copy of the whole table for nothing.
TEST(FacesToSegments, GrowsTheTableOnlyForTheSidesItDraws)
{
    // Only the first of 1000 default faces has corners. The capacity check below shows that the
    // table reserved from the hint never reallocates.
    TDrawing d;
    d.FaceAry.resize(1000);
    d.FaceAry[0].count = 3;
    d.LineAry.reserve(DrawingSegmentsHint(d).lines);
    const std::size_t capacity = d.LineAry.capacity();
    FacesToSegments(d);
    EXPECT_EQ(d.LineAry.size(), 3u);
    EXPECT_EQ(d.LineAry.capacity(), capacity);
}

// Two copies of one solid are added, the second with code60 = 1. Only the first gives lines, and
// p4 is not used by any of them.
TEST(SolidsToSegments, TriangleOfTheFirstThreeCorners)
{
    TDrawing d;
    TSolidBlk s;
    s.bname = u"B"_s;
    s.layer = u"S"_s;
    s.ltype = u"BYLAYER"_s;
    s.color = 1;
    s.p1 = {0, 0, 0};
    s.p2 = {1, 0, 0};
    s.p3 = {0, 1, 0};
    s.p4 = {1, 1, 0};
    d.SolidAry.push_back(s);
    // push_back has already copied s, so changing code60 here affects only the second entry.
    s.code60 = 1;
    d.SolidAry.push_back(s);
    SolidsToSegments(d);
    ASSERT_EQ(d.LineAry.size(), 3u);
    EXPECT_EQ(d.LineAry[0].st, s.p1);
    EXPECT_EQ(d.LineAry[0].ed, s.p2);
    EXPECT_EQ(d.LineAry[1].ed, s.p3);
    EXPECT_EQ(d.LineAry[2].st, s.p3);
    EXPECT_EQ(d.LineAry[2].ed, s.p1);
    EXPECT_EQ(d.LineAry[0].bname, u"B"_s);
    EXPECT_EQ(d.LineAry[0].color, 1);
}

TEST(LeadersToSegments, VerticesAndHook)
{
    struct Case {
        const char* name;
        SmallInt vertices;
        double width;
        std::vector<std::pair<TAcadPoint, TAcadPoint>> segments;
    };
    const TAcadPoint p1 {0, 0, 0}, p2 {1, 1, 0}, p3 {3, 1, 0};
    // A hook of width code41 extends from the last drawn vertex along x, as in 3 + 2.5 = 5.5, or 1
    // - 1 = 0 to the left. Width 0 adds no hook. Only p1 to p3 are stored, so five vertices still
    // draw through three. One vertex draws nothing.
    const Case cases[] = {
        {"three_vertices_with_hook", 3, 2.5, {{p1, p2}, {p2, p3}, {p3, {5.5, 1, 0}}}},
        {"three_vertices", 3, 0, {{p1, p2}, {p2, p3}}},
        {"two_vertices_hook_to_the_left", 2, -1, {{p1, p2}, {p2, {0, 1, 0}}}},
        {"five_vertices_drawn_through_three", 5, 0, {{p1, p2}, {p2, p3}}},
        {"one_vertex", 1, 2.5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        TLeaderBlk l;
        l.layer = u"L"_s;
        l.color = 5;
        l.code76 = c.vertices;
        l.code41 = c.width;
        l.p1 = p1;
        l.p2 = p2;
        l.p3 = p3;
        d.LeaderAry.push_back(l);
        LeadersToSegments(d);
        ASSERT_EQ(d.LineAry.size(), c.segments.size());
        for (std::size_t i = 0; i < c.segments.size(); ++i) {
            EXPECT_EQ(d.LineAry[i].st, c.segments[i].first);
            EXPECT_EQ(d.LineAry[i].ed, c.segments[i].second);
            EXPECT_EQ(d.LineAry[i].color, 5);
        }
    }
}

} // namespace
