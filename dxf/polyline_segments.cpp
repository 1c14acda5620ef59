#include "dxf/polyline_segments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "dxf/dxf_constants.h"
#include "dxf/geometry.h"
#include "dxf/segment_records.h"
#include "platform/base/vector_state.h"

namespace zelkova {

namespace {

constexpr SmallInt ClosedFlag = 1;
constexpr SmallInt PolygonMeshFlag = 16;
constexpr SmallInt PolyfaceMeshFlag = 64;

// Hands out the vertices of each polyline in turn. The vertices of one polyline lie together in
// the vertex table, tagged with its ihand; a scan position moves on past each run that is taken,
// so a polyline gets the first run of its vertices at or after that position. The position stays
// where it was when the run taken ends the table (or none is found). The position is always where
// a run starts, and polylines usually come in the order of their vertices, so the run there is
// nearly always the one asked for; otherwise the runs are indexed by ihand, once, so that a
// polyline whose vertices are missing costs no scan of the rest of the table.
class VertexRuns {
public:
    explicit VertexRuns(const std::vector<TLwpVer>& vertices)
        : m_vertices(vertices)
    {
    }

    std::span<const TLwpVer> take(std::int32_t ihand)
    {
        if (m_position < m_vertices.size() && m_vertices[m_position].ihand == ihand) {
            std::size_t end = m_position + 1;
            while (end < m_vertices.size() && m_vertices[end].ihand == ihand) {
                ++end;
            }
            return taken(m_position, end);
        }
        indexRuns();
        const auto first
            = std::lower_bound(m_runs.begin(), m_runs.end(), Run {ihand, m_position, 0}, runBefore);
        if (first == m_runs.end() || first->ihand != ihand) {
            return {};
        }
        return taken(first->begin, first->end);
    }

private:
    struct Run {
        std::int32_t ihand;
        std::size_t begin;
        std::size_t end;
    };
    static bool runBefore(const Run& a, const Run& b)
    {
        return a.ihand != b.ihand ? a.ihand < b.ihand : a.begin < b.begin;
    }

    std::span<const TLwpVer> taken(std::size_t begin, std::size_t end)
    {
        if (end < m_vertices.size()) {
            m_position = end;
        }
        return std::span<const TLwpVer>(m_vertices).subspan(begin, end - begin);
    }

    void indexRuns()
    {
        if (m_indexed) {
            return;
        }
        m_indexed = true;
        for (std::size_t i = 0; i < m_vertices.size();) {
            std::size_t end = i + 1;
            while (end < m_vertices.size() && m_vertices[end].ihand == m_vertices[i].ihand) {
                ++end;
            }
            m_runs.push_back({m_vertices[i].ihand, i, end});
            i = end;
        }
        std::sort(m_runs.begin(), m_runs.end(), runBefore);
    }

    const std::vector<TLwpVer>& m_vertices;
    std::vector<Run> m_runs;
    bool m_indexed = false;
    std::size_t m_position = 0;
};

// Calls visit(from, to) for each segment of a polyline's vertex list; the bulge is from's. A
// closed polyline gets the segment from the last vertex back to the first, as if a copy of the
// first vertex had been appended to the list (one vertex closes on itself).
template <typename Visit> void forEachSegment(std::span<const TLwpVer> vertices, bool closed, Visit visit)
{
    if (vertices.empty()) {
        return;
    }
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        visit(vertices[i], vertices[i + 1]);
    }
    if (closed) {
        visit(vertices.back(), vertices.front());
    }
}

TAcadLineBlk& appendPolylineSegment(
    std::vector<TAcadLineBlk>& lines, const TLwpBlk& polyline, const TAcadPoint& st, const TAcadPoint& ed)
{
    TAcadLineBlk& segment = appendSegment(lines, st, ed, polyline.layer, polyline.ltype, polyline.color);
    assignString(segment.bname, polyline.bname);
    segment.code67 = polyline.code67;
    return segment;
}

TArcBlk& appendBulgeArc(std::vector<TArcBlk>& arcs, const TLwpBlk& polyline, const TAcadPoint& centre,
    double radius, double st, double ed)
{
    prefetchForAppend(arcs);
    TArcBlk& arc = arcs.emplace_back();
    assignString(arc.bname, polyline.bname);
    assignString(arc.layer, polyline.layer);
    assignString(arc.ltype, polyline.ltype);
    arc.color = polyline.color;
    arc.code67 = polyline.code67;
    arc.center = centre;
    arc.hankei = radius;
    arc.st = st;
    arc.ed = ed;
    return arc;
}

// The polygon mesh's lines in the M direction: one chain per column c through the vertices
// r * N + c. Indices past the vertex list add nothing; columns past it have no first vertex and
// are left out.
void appendMeshLines(const TLwpBlk& polyline, std::span<const TLwpVer> v, std::vector<TAcadLineBlk>& lines)
{
    const int m = polyline.code71;
    const int n = polyline.code72;
    const bool closed = (polyline.code70 & ClosedFlag) != 0;
    const auto count = static_cast<long long>(v.size());
    for (long long c = 0; c < n && c < count; ++c) {
        const TAcadPoint* current = &v[static_cast<std::size_t>(c)].code10;
        for (long long r = 1; r < m; ++r) {
            const long long index = r * n + c;
            if (index >= count) {
                break; // every later row lies further out
            }
            const TAcadPoint& next = v[static_cast<std::size_t>(index)].code10;
            appendPolylineSegment(lines, polyline, *current, next).code210 = polyline.code210;
            current = &next;
        }
        if (closed) {
            appendPolylineSegment(lines, polyline, *current, v[static_cast<std::size_t>(c)].code10).code210
                = polyline.code210;
        }
    }
}

} // namespace

void BlockPolylinesToSegments(TDrawing& drawing)
{
    clearUpperVectorState();
    VertexRuns runs(drawing.BlkLwpVerAry);
    auto& lines = drawing.BlkLineAry;
    auto& arcs = drawing.BlkArcAry;
    lines.reserve(lines.size() + drawing.BlkLwpVerAry.size());
    for (const TLwpBlk& polyline : drawing.BlkLwpAry) {
        if (polyline.code60 != 0) {
            continue; // skipped without moving the scan position
        }
        const std::span<const TLwpVer> vertices = runs.take(polyline.ihand);
        if ((polyline.code70 & (PolygonMeshFlag | PolyfaceMeshFlag)) != 0) {
            continue;
        }
        forEachSegment(
            vertices, (polyline.code70 & ClosedFlag) != 0, [&](const TLwpVer& a, const TLwpVer& b) {
                if (a.code42 == 0.0) {
                    appendPolylineSegment(lines, polyline, a.code10, b.code10);
                    return;
                }
                TAcadPoint centre;
                double radius = 0.0;
                double start = 0.0;
                double end = 0.0;
                BulgeToArc(a.code10, b.code10, a.code42, centre, radius, start, end);
                appendBulgeArc(arcs, polyline, centre, radius, start * RadToDeg, end * RadToDeg);
            });
    }
}

void PolylinesToSegments(TDrawing& drawing)
{
    clearUpperVectorState();
    VertexRuns runs(drawing.LwpVerAry);
    auto& lines = drawing.LineAry;
    auto& arcs = drawing.ArcAry;
    // Every vertex starts at most one segment (the closing one included), meshes too.
    lines.reserve(lines.size() + drawing.LwpVerAry.size());
    for (const TLwpBlk& polyline : drawing.LwpAry) {
        if (polyline.code60 != 0) {
            continue;
        }
        const std::span<const TLwpVer> vertices = runs.take(polyline.ihand);
        if ((polyline.code70 & PolygonMeshFlag) != 0) {
            appendMeshLines(polyline, vertices, lines);
            continue;
        }
        if ((polyline.code70 & PolyfaceMeshFlag) != 0) {
            continue;
        }
        auto addLine = [&](const TAcadPoint& st, const TAcadPoint& ed) {
            appendPolylineSegment(lines, polyline, st, ed).code210 = polyline.code210;
        };
        forEachSegment(
            vertices, (polyline.code70 & ClosedFlag) != 0, [&](const TLwpVer& a, const TLwpVer& b) {
                if (a.code42 == 0.0) {
                    addLine(a.code10, b.code10);
                    return;
                }
                TAcadPoint centre;
                double radius = 0.0;
                double start = 0.0;
                double end = 0.0;
                BulgeToArc(a.code10, b.code10, a.code42, centre, radius, start, end);
                const double v = start * RadToDeg;
                const double w = end * RadToDeg;
                const double sweep = v > w ? w + 360.0 - v : w - v;
                if (std::fabs(sweep) <= 1.0) {
                    // Too flat to be worth an arc.
                    addLine(PolarPoint(centre, start, radius), PolarPoint(centre, end, radius));
                    return;
                }
                appendBulgeArc(arcs, polyline, centre, radius, v, w).code210 = polyline.code210;
            });
    }
}

namespace {

// The sides FacesToSegments draws for a face: one per corner it has.
std::size_t faceSides(const TFaceBlk& face)
{
    return static_cast<std::size_t>(std::clamp<int>(face.count, 0, static_cast<int>(face.pt.size())));
}

} // namespace

SegmentCounts DrawingSegmentsHint(const TDrawing& drawing)
{
    // A bulge of about 0.00436 sweeps one degree: smaller ones become chords, larger ones arcs.
    // The two ranges overlap a little so that rounding near the limit is covered both ways.
    constexpr double ChordBulge = 0.0045;
    constexpr double ArcBulge = 0.0042;
    SegmentCounts counts;
    bool meshes = false;
    for (const TLwpBlk& polyline : drawing.LwpAry) {
        meshes = meshes || (polyline.code70 & PolygonMeshFlag) != 0;
    }
    // Each vertex starts at most one segment or arc (a closing one included); mesh lines ignore
    // the bulges.
    for (const TLwpVer& vertex : drawing.LwpVerAry) {
        const double bulge = std::fabs(vertex.code42);
        counts.lines += meshes || bulge < ChordBulge ? 1 : 0;
        counts.arcs += bulge > ArcBulge ? 1 : 0;
    }
    for (const TFaceBlk& face : drawing.FaceAry) {
        counts.lines += faceSides(face);
    }
    counts.lines += 3 * (drawing.SolidAry.size() + drawing.LeaderAry.size());
    return counts;
}

void FacesToSegments(TDrawing& drawing)
{
    // Room for the sides the faces have, as the load reserved it: four for every face would grow
    // the table again (holding the old and the new copy at once) for faces of fewer corners,
    // and a file of minimal 3DFACE records would take gigabytes for nothing.
    std::size_t sides = 0;
    for (const TFaceBlk& face : drawing.FaceAry) {
        sides += face.code60 == 0 ? faceSides(face) : 0;
    }
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + sides);
    for (const TFaceBlk& face : drawing.FaceAry) {
        if (face.code60 != 0 || face.count < 1) {
            continue;
        }
        const int corners = static_cast<int>(faceSides(face));
        for (int j = 0; j < corners; ++j) {
            const TAcadPoint& st = face.pt[static_cast<std::size_t>(j)];
            const TAcadPoint& ed = face.pt[static_cast<std::size_t>((j + 1) % corners)];
            appendSegment(lines, st, ed, face.layer, face.ltype, face.color).code67 = face.code67;
        }
    }
}

void SolidsToSegments(TDrawing& drawing)
{
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + 3 * drawing.SolidAry.size());
    for (const TSolidBlk& solid : drawing.SolidAry) {
        if (solid.code60 != 0) {
            continue;
        }
        // The fourth corner is not drawn.
        for (const auto& [st, ed] : {std::pair {&solid.p1, &solid.p2}, std::pair {&solid.p2, &solid.p3},
                 std::pair {&solid.p3, &solid.p1}}) {
            appendSegment(lines, *st, *ed, solid.layer, solid.ltype, solid.color).bname = solid.bname;
        }
    }
}

void LeadersToSegments(TDrawing& drawing)
{
    auto& lines = drawing.LineAry;
    lines.reserve(lines.size() + 3 * drawing.LeaderAry.size());
    for (const TLeaderBlk& leader : drawing.LeaderAry) {
        if (leader.code60 != 0 || leader.code76 <= 1) {
            continue;
        }
        auto add = [&](const TAcadPoint& st, const TAcadPoint& ed) {
            appendSegment(lines, st, ed, leader.layer, leader.ltype, leader.color).bname = leader.bname;
        };
        add(leader.p1, leader.p2);
        const TAcadPoint& last = leader.code76 > 2 ? leader.p3 : leader.p2;
        if (leader.code76 > 2) {
            add(leader.p2, leader.p3);
        }
        if (leader.code41 != 0.0) {
            add(last, PolarPoint(last, 0.0, leader.code41)); // the hook line under the annotation
        }
    }
}

} // namespace zelkova
