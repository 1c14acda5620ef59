/*
 * Adds up the sizes of every drawing table and of the lists nested in block definitions, polylines
 * and splines, and counts the lines of a text; the reader fuzz target checks the first against the
 * second.
 */
#include "fuzz/drawing_counts.h"

namespace zelkova::fuzz {

std::size_t recordCount(const TDrawing& d)
{
    std::size_t count = d.BlkLineAry.size() + d.BlkCircleAry.size() + d.BlkArcAry.size() + d.BlockAry.size()
        + d.BlkLwpAry.size() + d.BlkLwpVerAry.size() + d.BlkTextAry.size() + d.LayerAry.size()
        + d.BlkInsertAry.size() + d.LineAry.size() + d.CircleAry.size() + d.ArcAry.size()
        + d.ModelInsertAry.size() + d.LwpAry.size() + d.LwpVerAry.size() + d.TextAry.size() + d.FaceAry.size()
        + d.EllipseAry.size() + d.BlkEllipseAry.size() + d.DimensionAry.size() + d.BlkSolidAry.size()
        + d.SolidAry.size() + d.LeaderAry.size() + d.SplineAry.size() + d.ViewAry.size();
    for (const TBlockBlk& block : d.BlockAry) {
        count += block.InsertAry.size();
    }
    // Each polyline's own vertex list is counted on top of the flat LwpVerAry and BlkLwpVerAry
    // tables.
    for (const auto* polylines : {&d.LwpAry, &d.BlkLwpAry}) {
        for (const TLwpBlk& polyline : *polylines) {
            count += polyline.verAry.size();
        }
    }
    for (const TSplineBlk& spline : d.SplineAry) {
        count += spline.code10Ary.size() + spline.code40Ary.size() + spline.code41Ary.size();
    }
    return count;
}

std::size_t lineCount(QByteArrayView text)
{
    std::size_t breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR counts only when no LF follows, so "a\r\nb\rc" gives 2 breaks.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++breaks;
        }
    }
    // Plus one for the last line, so empty text gives 1.
    return breaks + 1;
}

} // namespace zelkova::fuzz
