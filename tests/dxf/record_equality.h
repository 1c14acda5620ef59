/*
 * Compares drawings record by record through overloads of same(), which share one rule: every
 * field must match exactly. Doubles are compared by their bits, strings by content and null state,
 * points coordinate by coordinate, and vectors by length and then element by element. Each record
 * overload chains these field comparisons, and the entity records start from sameCommon.
 * forEachTablePair hands each named table pair of two drawings to a callback: sameDrawing folds
 * the results into one bool together with the extents, and test code can report the table name
 * instead.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include <QString>

#include "dxf/drawing_model.h"

// Record-by-record equality of drawing tables: every field, doubles by their bits, so that a
// faster or parallel path can be held to give exactly what the plain one gives. Free of any test
// framework, for the fuzz targets too.
namespace zelkova::test {

// Bits, not ==: two NaNs with the same bits count as equal, while 0.0 and -0.0 (the sign bit
// differs) do not. Plain == treats both cases the other way round, and any tolerance would let a
// last-bit difference pass.
inline bool same(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool same(const TAcadPoint& a, const TAcadPoint& b)
{
    // Uses the double overload for each coordinate, so one NaN coordinate matches only a NaN with
    // the same bits.
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

inline bool same(const QString& a, const QString& b)
{
    // == alone holds QString() equal to an empty string, so the null flags are compared too: a
    // null name and an empty one differ here.
    return a == b && a.isNull() == b.isNull();
}

// The fields that most entity records share.
template <typename Record> bool sameCommon(const Record& a, const Record& b)
{
    // Only these four fields: each record overload adds its own ltype and the rest. The overloads
    // that do not call this, such as TInsertBlk's and TBlockBlk's, name layer and code60
    // themselves and never compare a bname.
    return same(a.bname, b.bname) && same(a.layer, b.layer) && a.color == b.color && a.code60 == b.code60;
}

inline bool same(const TLayer& a, const TLayer& b)
{
    // Layers have no bname or code60, so they do not use sameCommon.
    return same(a.Name, b.Name) && a.color == b.color && a.code70 == b.code70 && same(a.ltype, b.ltype)
        && a.visible == b.visible && same(a.Comment, b.Comment);
}

inline bool same(const TAcadLineBlk& a, const TAcadLineBlk& b)
{
    // The working fields checked, layindex, convtype and lwpflag are compared as well, so two
    // paths that fill them differently fail even when the geometry agrees.
    return sameCommon(a, b) && same(a.ltype, b.ltype) && same(a.st, b.st) && same(a.ed, b.ed)
        && same(a.code210, b.code210) && same(a.atsumi, b.atsumi) && a.PenColor == b.PenColor
        && a.code67 == b.code67 && a.layindex == b.layindex && a.convtype == b.convtype
        && a.PenStyle == b.PenStyle && a.lwpflag == b.lwpflag && a.checked == b.checked;
}

inline bool same(const TCircleBlk& a, const TCircleBlk& b)
{
    return sameCommon(a, b) && same(a.ltype, b.ltype) && same(a.center, b.center) && same(a.hankei, b.hankei)
        && same(a.code210, b.code210) && a.PenColor == b.PenColor && a.code67 == b.code67
        && a.layindex == b.layindex && a.PenStyle == b.PenStyle && a.checked == b.checked;
}

inline bool same(const TArcBlk& a, const TArcBlk& b)
{
    return sameCommon(a, b) && same(a.ltype, b.ltype) && same(a.center, b.center) && same(a.hankei, b.hankei)
        && same(a.st, b.st) && same(a.ed, b.ed) && same(a.code210, b.code210) && same(a.atsumi, b.atsumi)
        && a.PenColor == b.PenColor && a.code67 == b.code67 && a.layindex == b.layindex
        && a.PenStyle == b.PenStyle && a.lwpflag == b.lwpflag && a.checked == b.checked;
}

inline bool same(const TInsertBlk& a, const TInsertBlk& b)
{
    // Compares no bname; dimBlkName, rotate and scale are compared by bits like every other double
    // here.
    return same(a.name, b.name) && same(a.layer, b.layer) && same(a.ltype, b.ltype) && same(a.base, b.base)
        && same(a.scale, b.scale) && a.color == b.color && same(a.rotate, b.rotate) && a.code66 == b.code66
        && a.PenColor == b.PenColor && a.PenStyle == b.PenStyle && a.code67 == b.code67
        && same(a.code210, b.code210) && a.layindex == b.layindex && same(a.dimBlkName, b.dimBlkName)
        && a.code60 == b.code60;
}

inline bool same(const TLwpVer& a, const TLwpVer& b)
{
    // ihand is compared with ==, while the point and code42 go through their bitwise overloads.
    return a.ihand == b.ihand && same(a.code10, b.code10) && same(a.code42, b.code42);
}

// The records defined below the table comparison, declared where it can see them.
inline bool same(const TBlockBlk& a, const TBlockBlk& b);
inline bool same(const TLwpBlk& a, const TLwpBlk& b);
inline bool same(const TTextBlk& a, const TTextBlk& b);
inline bool same(const TFaceBlk& a, const TFaceBlk& b);
inline bool same(const TEllipseBlk& a, const TEllipseBlk& b);
inline bool same(const TSolidBlk& a, const TSolidBlk& b);
inline bool same(const TLeaderBlk& a, const TLeaderBlk& b);
inline bool same(const TDimensionBlk& a, const TDimensionBlk& b);
inline bool same(const TViewTbl& a, const TViewTbl& b);
inline bool same(const TSplineBlk& a, const TSplineBlk& b);

// Sizes are checked first, so the loop never indexes past the shorter vector, and two empty
// vectors are equal. The first unequal element ends the walk. The element overload is chosen at
// instantiation, which is why the record declarations above must come before it.
template <typename T> bool same(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

inline bool same(const TBlockBlk& a, const TBlockBlk& b)
{
    // InsertAry recurses through the vector overload into TInsertBlk's comparison, so a block
    // differs as soon as any of its inserts differs or their counts do.
    return same(a.name, b.name) && same(a.layer, b.layer) && same(a.ltype, b.ltype) && same(a.base, b.base)
        && a.layindex == b.layindex && same(a.InsertAry, b.InsertAry) && a.code60 == b.code60;
}

inline bool same(const TLwpBlk& a, const TLwpBlk& b)
{
    // verAry is compared element by element through the vector overload, after the scalar code
    // fields.
    return sameCommon(a, b) && same(a.ltype, b.ltype) && a.ihand == b.ihand && same(a.code38, b.code38)
        && a.code67 == b.code67 && a.code70 == b.code70 && a.code71 == b.code71 && a.code72 == b.code72
        && a.code73 == b.code73 && a.code74 == b.code74 && same(a.code210, b.code210)
        && a.PenColor == b.PenColor && a.PenStyle == b.PenStyle && a.layindex == b.layindex
        && same(a.verAry, b.verAry);
}

inline bool same(const TTextBlk& a, const TTextBlk& b)
{
    // str goes through the QString overload, so a null text and an empty one differ.
    return sameCommon(a, b) && same(a.str, b.str) && same(a.pt10, b.pt10) && same(a.pt11, b.pt11)
        && same(a.code210, b.code210) && same(a.code40, b.code40) && same(a.code41, b.code41)
        && same(a.code44, b.code44) && same(a.code50, b.code50) && a.PenColor == b.PenColor
        && a.code72 == b.code72 && a.code73 == b.code73 && a.code70 == b.code70 && a.code71 == b.code71
        && a.code67 == b.code67 && a.layindex == b.layindex && a.mtflag == b.mtflag && a.atflag == b.atflag
        && a.checked == b.checked;
}

inline bool same(const TFaceBlk& a, const TFaceBlk& b)
{
    // All four corners are compared, along with count, whatever count says about how many of them
    // are used.
    return sameCommon(a, b) && same(a.ltype, b.ltype) && same(a.pt[0], b.pt[0]) && same(a.pt[1], b.pt[1])
        && same(a.pt[2], b.pt[2]) && same(a.pt[3], b.pt[3]) && a.PenColor == b.PenColor
        && a.PenStyle == b.PenStyle && a.code67 == b.code67 && a.code70 == b.code70 && a.count == b.count
        && a.layindex == b.layindex;
}

inline bool same(const TEllipseBlk& a, const TEllipseBlk& b)
{
    // Has no PenColor or PenStyle to compare; kaisi, owari and henpei are compared by bits.
    return sameCommon(a, b) && same(a.ltype, b.ltype) && same(a.center, b.center)
        && same(a.endpoint, b.endpoint) && same(a.henpei, b.henpei) && same(a.kaisi, b.kaisi)
        && same(a.owari, b.owari) && same(a.code210, b.code210) && a.layindex == b.layindex;
}

inline bool same(const TSolidBlk& a, const TSolidBlk& b)
{
    return sameCommon(a, b) && same(a.ltype, b.ltype) && same(a.p1, b.p1) && same(a.p2, b.p2)
        && same(a.p3, b.p3) && same(a.p4, b.p4);
}

inline bool same(const TLeaderBlk& a, const TLeaderBlk& b)
{
    return sameCommon(a, b) && same(a.ltype, b.ltype) && same(a.code41, b.code41) && a.code76 == b.code76
        && same(a.p1, b.p1) && same(a.p2, b.p2) && same(a.p3, b.p3);
}

inline bool same(const TDimensionBlk& a, const TDimensionBlk& b)
{
    // Seven points p0 to p5 and P6 (the last spelled with a capital P in the model) are compared,
    // plus dimtype and the angle and size fields.
    return sameCommon(a, b) && same(a.ltype, b.ltype) && same(a.dimblkName, b.dimblkName) && same(a.p0, b.p0)
        && same(a.p1, b.p1) && same(a.p2, b.p2) && same(a.p3, b.p3) && same(a.p4, b.p4) && same(a.p5, b.p5)
        && same(a.P6, b.P6) && a.dimtype == b.dimtype && same(a.code40, b.code40) && same(a.code50, b.code50)
        && same(a.code51, b.code51) && same(a.code210, b.code210);
}

inline bool same(const TViewTbl& a, const TViewTbl& b)
{
    // A view table entry is compared by name, centre, size and code70 only.
    return same(a.name, b.name) && same(a.center, b.center) && same(a.height, b.height)
        && same(a.width, b.width) && a.code70 == b.code70;
}

inline bool same(const TSplineBlk& a, const TSplineBlk& b)
{
    // The three arrays are compared through the vector overload: points for code10Ary, and doubles
    // by bits for the other two.
    return sameCommon(a, b) && same(a.ltype, b.ltype) && a.ihand == b.ihand && a.code70 == b.code70
        && a.code71 == b.code71 && a.code72 == b.code72 && a.code73 == b.code73 && a.code74 == b.code74
        && same(a.code210, b.code210) && a.PenColor == b.PenColor && a.PenStyle == b.PenStyle
        && a.layindex == b.layindex && same(a.code10Ary, b.code10Ary) && same(a.code40Ary, b.code40Ary)
        && same(a.code41Ary, b.code41Ary);
}

// Calls check(name, a's table, b's table) for every table of the two drawings.
template <typename Check> void forEachTablePair(const TDrawing& a, const TDrawing& b, Check&& check)
{
// #table turns the member name into the name the callback gets, for example "BlkLineAry".
#define ZELKOVA_TABLE_PAIR(table) check(#table, a.table, b.table)
    // Only the 25 tables listed here are visited, in this order, so a table member of TDrawing
    // that is left off this list is never compared.
    ZELKOVA_TABLE_PAIR(BlkLineAry);
    ZELKOVA_TABLE_PAIR(BlkCircleAry);
    ZELKOVA_TABLE_PAIR(BlkArcAry);
    ZELKOVA_TABLE_PAIR(BlockAry);
    ZELKOVA_TABLE_PAIR(BlkLwpAry);
    ZELKOVA_TABLE_PAIR(BlkLwpVerAry);
    ZELKOVA_TABLE_PAIR(BlkTextAry);
    ZELKOVA_TABLE_PAIR(LayerAry);
    ZELKOVA_TABLE_PAIR(BlkInsertAry);
    ZELKOVA_TABLE_PAIR(LineAry);
    ZELKOVA_TABLE_PAIR(CircleAry);
    ZELKOVA_TABLE_PAIR(ArcAry);
    ZELKOVA_TABLE_PAIR(ModelInsertAry);
    ZELKOVA_TABLE_PAIR(LwpAry);
    ZELKOVA_TABLE_PAIR(LwpVerAry);
    ZELKOVA_TABLE_PAIR(TextAry);
    ZELKOVA_TABLE_PAIR(FaceAry);
    ZELKOVA_TABLE_PAIR(EllipseAry);
    ZELKOVA_TABLE_PAIR(BlkEllipseAry);
    ZELKOVA_TABLE_PAIR(DimensionAry);
    ZELKOVA_TABLE_PAIR(BlkSolidAry);
    ZELKOVA_TABLE_PAIR(SolidAry);
    ZELKOVA_TABLE_PAIR(LeaderAry);
    ZELKOVA_TABLE_PAIR(SplineAry);
    ZELKOVA_TABLE_PAIR(ViewAry);
#undef ZELKOVA_TABLE_PAIR
}

// Both entries of DrawExtents must match bit for bit.
inline bool sameExtents(const TDrawing& a, const TDrawing& b)
{
    return same(a.DrawExtents[0], b.DrawExtents[0]) && same(a.DrawExtents[1], b.DrawExtents[1]);
}

// Whether every table and the extents of the two drawings are the same.
inline bool sameDrawing(const TDrawing& a, const TDrawing& b)
{
    // Starts from the extents, so a drawing whose extents differ is unequal even when every table
    // matches.
    bool equal = sameExtents(a, b);
    forEachTablePair(
        a, b, [&equal](const char*, const auto& x, const auto& y) { equal = equal && same(x, y); });
    return equal;
}

} // namespace zelkova::test
