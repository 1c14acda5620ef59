#pragma once

#include <cstddef>

#include "dxf/drawing_model.h"

// Composite entities to segments and arcs: polylines (bulges and polygon meshes), 3D faces,
// solids and leaders. Invisible source records are skipped; every record made is visible.
namespace zelkova {

// Polylines of block definitions (BlkLwpAry with BlkLwpVerAry) to BlkLineAry segments and, for
// bulged segments, BlkArcAry arcs (angles in degrees). Meshes and polyface meshes give nothing.
// The records copy bname, layer, ltype, colour and code67; no extrusion, elevation or width.
void BlockPolylinesToSegments(TDrawing& drawing);

// Polylines of the drawing (LwpAry with LwpVerAry) to LineAry segments and ArcAry arcs. A bulge
// arc of one degree or less becomes its chord; a polygon mesh draws its M-direction lines; a
// polyface mesh gives nothing. The records copy bname, layer, ltype, colour, code67 and code210.
void PolylinesToSegments(TDrawing& drawing);

// Each 3D face to the closed outline of its first count corners (edge flags not used).
void FacesToSegments(TDrawing& drawing);

// Each solid to the triangle of its first three corners.
void SolidsToSegments(TDrawing& drawing);

// Each leader of at least two vertices to the segments through its first three, plus a
// horizontal tail as long as the annotation width when that is not 0.
void LeadersToSegments(TDrawing& drawing);

// Numbers of records to append to LineAry and ArcAry.
struct SegmentCounts {
    std::size_t lines = 0;
    std::size_t arcs = 0;
};

// About how many segments and arcs PolylinesToSegments, FacesToSegments, SolidsToSegments and
// LeadersToSegments would append to the drawing tables: a capacity hint, so that the tables can be
// grown once for all the passes. Bulges are told apart by their size alone.
SegmentCounts DrawingSegmentsHint(const TDrawing& drawing);

} // namespace zelkova
