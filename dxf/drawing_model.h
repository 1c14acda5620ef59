#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QString>

#include "dxf/acad_point.h"
#include "platform/base/pen_style.h"
#include "platform/base/screen_color.h"

// The in-memory drawing: one plain record type per entity kind and one table per kind, kept
// separately for block definitions and for the drawing itself. A value-initialised record is
// the zero-filled record that a growing table appends; each kind's defaults are set by the code
// that starts the record. Strings are UTF-16 because text widths and offsets count UTF-16 units.
// The fields of the records that the preparation passes append by the million (segments, arcs,
// circles, texts) are ordered largest first, so that the records carry no padding: a large drawing
// holds several hundred megabytes of them.
namespace zelkova {

using SmallInt = std::int16_t;

// One layer of the LAYER table, or one that an entity named and the table lacked.
struct TLayer {
    QString Name; ///< layer name, case kept
    SmallInt color = 0; ///< colour index; negative when the layer is off
    SmallInt code70 = 0; ///< layer flags; bit value 1 means frozen
    QString ltype; ///< linetype name, upper case
    bool visible = false; ///< false when frozen or the colour is negative; switched by the layer list
    QString Comment; ///< unused; stays empty
};

// A layer as the system adds it: colour 7, flags 0, CONTINUOUS, visible.
TLayer makeDefaultLayer(const QString& name);

// A line segment; also the element of the flattened drawing that every preparation pass appends to.
struct TAcadLineBlk {
    QString bname; ///< owning block definition; empty for the drawing's own entities
    QString layer; ///< group 8
    QString ltype; ///< group 6, upper case
    TAcadPoint st; ///< 10, 20, 30
    TAcadPoint ed; ///< 11, 21, 31
    TAcadPoint code210; ///< extrusion
    double atsumi = 0.0; ///< thickness; unused
    ScreenColor PenColor = 0;
    SmallInt color = 0; ///< group 62; 0 by block, 256 by layer
    SmallInt code67 = 0; ///< space: 0 model, 1 paper, -1 replaced by segments
    SmallInt layindex = 0; ///< index into LayerAry, set with the pen
    SmallInt convtype = 0; ///< unused
    SmallInt code60 = 0; ///< 0 visible, 1 invisible
    ::zelkova::PenStyle PenStyle = ::zelkova::PenStyle::Solid;
    bool lwpflag : 1 = false; ///< unused
    bool checked : 1 = false; ///< unused
};

// A circle.
struct TCircleBlk {
    QString bname;
    QString layer;
    QString ltype;
    TAcadPoint center; ///< 10, 20, 30
    double hankei = 0.0; ///< radius, group 40
    TAcadPoint code210;
    ScreenColor PenColor = 0;
    SmallInt color = 0;
    SmallInt code67 = 0;
    SmallInt layindex = 0;
    SmallInt code60 = 0;
    ::zelkova::PenStyle PenStyle = ::zelkova::PenStyle::Solid;
    bool checked = false;
};

// An arc; angles in degrees, counter-clockwise from st to ed.
struct TArcBlk {
    QString bname;
    QString layer;
    QString ltype;
    TAcadPoint center;
    double hankei = 0.0; ///< radius
    double st = 0.0; ///< start angle in degrees, group 50
    double ed = 0.0; ///< end angle in degrees, group 51
    TAcadPoint code210;
    double atsumi = 0.0; ///< unused
    ScreenColor PenColor = 0;
    SmallInt color = 0;
    SmallInt code67 = 0;
    SmallInt layindex = 0;
    SmallInt code60 = 0;
    ::zelkova::PenStyle PenStyle = ::zelkova::PenStyle::Solid;
    bool lwpflag : 1 = false; ///< unused
    bool checked : 1 = false; ///< unused
};

// A block reference (INSERT).
struct TInsertBlk {
    QString name; ///< referenced block definition, group 2
    QString layer;
    QString ltype;
    TAcadPoint base; ///< insertion point
    TAcadPoint scale; ///< 41, 42, 43; (1, 1, 1) for a read reference
    SmallInt color = 0;
    double rotate = 0.0; ///< degrees, group 50
    SmallInt code66 = 0; ///< attributes-follow flag; read, unused
    ScreenColor PenColor = 0; ///< unused
    ::zelkova::PenStyle PenStyle = ::zelkova::PenStyle::Solid; ///< unused
    SmallInt code67 = 0;
    TAcadPoint code210; ///< always (0, 0, 1) from the reader
    SmallInt layindex = 0; ///< unused
    QString dimBlkName; ///< the block definition whose header was read last when this was met
    SmallInt code60 = 0;
};

// A block definition; its entities are the block-table records whose bname equals name.
struct TBlockBlk {
    QString name; ///< group 2
    QString layer; ///< group 8 of the BLOCK entity
    QString ltype; ///< group 6, upper case
    TAcadPoint base; ///< base point
    SmallInt layindex = 0; ///< unused
    std::vector<TInsertBlk> InsertAry; ///< references read inside this definition, in file order
    SmallInt code60 = 0; ///< not read
};

// One polyline vertex.
struct TLwpVer {
    std::int32_t ihand = 0; ///< index of the owning TLwpBlk in its table
    TAcadPoint code10; ///< vertex; for LWPOLYLINE z is the elevation
    double code42 = 0.0; ///< bulge of the segment that starts here
};

// A polyline (LWPOLYLINE or POLYLINE); its vertices live in the vertex tables.
struct TLwpBlk {
    QString bname;
    QString layer;
    QString ltype;
    std::int32_t ihand = 0; ///< index of this record in its table
    SmallInt color = 0;
    double code38 = 0.0; ///< elevation
    SmallInt code67 = 0;
    SmallInt code70 = 0; ///< 1 closed, 16 mesh, 64 polyface mesh
    SmallInt code71 = 0;
    SmallInt code72 = 0;
    SmallInt code73 = 0;
    SmallInt code74 = 0;
    TAcadPoint code210;
    ScreenColor PenColor = 0; ///< unused
    ::zelkova::PenStyle PenStyle = ::zelkova::PenStyle::Solid; ///< unused
    SmallInt layindex = 0; ///< unused
    std::vector<TLwpVer> verAry; ///< declared; the reader fills the vertex tables instead
    SmallInt code60 = 0;
};

// A TEXT, ATTRIB or MTEXT.
struct TTextBlk {
    QString bname;
    QString layer;
    QString str; ///< groups 1 and 3 in file order, escapes decoded
    TAcadPoint pt10; ///< insertion point
    TAcadPoint pt11; ///< TEXT/ATTRIB alignment point; MTEXT x-axis direction
    TAcadPoint code210;
    double code40 = 0.0; ///< height
    double code41 = 0.0; ///< TEXT width factor; MTEXT reference width
    double code44 = 0.0; ///< MTEXT line spacing factor
    double code50 = 0.0; ///< rotation in degrees
    ScreenColor PenColor = 0;
    SmallInt color = 0;
    SmallInt code72 = 0; ///< horizontal justification (MTEXT: drawing direction)
    SmallInt code73 = 0; ///< vertical justification (73, or 74 for ATTRIB)
    SmallInt code70 = 0; ///< ATTRIB flags; bit value 1 invisible
    SmallInt code71 = 0; ///< TEXT generation flags; MTEXT attachment point
    SmallInt code67 = 0;
    SmallInt layindex = 0;
    SmallInt code60 = 0;
    bool mtflag = false; ///< MTEXT
    bool atflag = false; ///< ATTRIB
    bool checked = false;
};

// A 3DFACE.
struct TFaceBlk {
    QString bname;
    QString layer;
    QString ltype;
    SmallInt color = 0;
    std::array<TAcadPoint, 4> pt {}; ///< corners 1 to 4
    ScreenColor PenColor = 0;
    ::zelkova::PenStyle PenStyle = ::zelkova::PenStyle::Solid;
    SmallInt code67 = 0;
    SmallInt code70 = 0; ///< invisible-edge flags
    SmallInt count = 0; ///< 3, or 4 once group 13 was read
    SmallInt layindex = 0;
    SmallInt code60 = 0;
};

// An ELLIPSE; parameters in radians.
struct TEllipseBlk {
    QString bname;
    QString layer;
    QString ltype;
    SmallInt color = 0;
    TAcadPoint center;
    TAcadPoint endpoint; ///< end of the major axis, relative to the centre
    double henpei = 0.0; ///< minor / major axis ratio
    double kaisi = 0.0; ///< start parameter
    double owari = 0.0; ///< end parameter
    TAcadPoint code210;
    SmallInt layindex = 0;
    SmallInt code60 = 0;
};

// A SOLID.
struct TSolidBlk {
    QString bname;
    QString layer;
    QString ltype;
    SmallInt color = 0;
    TAcadPoint p1;
    TAcadPoint p2;
    TAcadPoint p3;
    TAcadPoint p4;
    SmallInt code60 = 0;
};

// A LEADER; only its first three vertices are kept.
struct TLeaderBlk {
    QString bname;
    QString layer;
    QString ltype;
    SmallInt color = 0;
    double code41 = 0.0; ///< text annotation width
    SmallInt code76 = 0; ///< number of vertices
    TAcadPoint p1;
    TAcadPoint p2;
    TAcadPoint p3;
    SmallInt code60 = 0;
};

// A DIMENSION; drawn through its block definition dimblkName.
struct TDimensionBlk {
    QString bname;
    QString layer;
    QString ltype;
    SmallInt color = 0;
    QString dimblkName; ///< group 2
    TAcadPoint p0; ///< definition point
    TAcadPoint p1; ///< text middle point
    TAcadPoint p2;
    TAcadPoint p3;
    TAcadPoint p4;
    TAcadPoint p5;
    TAcadPoint P6;
    SmallInt dimtype = 0; ///< group 70
    double code40 = 0.0;
    double code50 = 0.0;
    double code51 = 0.0;
    TAcadPoint code210;
    SmallInt code60 = 0;
};

// One entry of the VIEW table.
struct TViewTbl {
    QString name;
    TAcadPoint center; ///< 10, 20; z 0
    double height = 0.0;
    double width = 0.0;
    SmallInt code70 = 0;
};

// A SPLINE.
struct TSplineBlk {
    QString bname;
    QString layer;
    QString ltype;
    std::int32_t ihand = 0; ///< unused
    SmallInt color = 0;
    SmallInt code70 = 0; ///< flags; bit value 8 planar
    SmallInt code71 = 0; ///< degree
    SmallInt code72 = 0; ///< number of knots
    SmallInt code73 = 0; ///< number of control points
    SmallInt code74 = 0; ///< number of fit points
    TAcadPoint code210; ///< not read; stays (0, 0, 0)
    ScreenColor PenColor = 0;
    ::zelkova::PenStyle PenStyle = ::zelkova::PenStyle::Solid;
    SmallInt layindex = 0;
    std::vector<TAcadPoint> code10Ary; ///< control points in file order
    std::vector<double> code40Ary; ///< knots
    std::vector<double> code41Ary; ///< weights
    SmallInt code60 = 0;
};

// The whole drawing: every table by its name, in declaration order. The reader empties and
// refills it; the preparation passes extend and partly empty it; the redraw reads what is left.
struct TDrawing {
    std::vector<TAcadLineBlk> BlkLineAry;
    std::vector<TCircleBlk> BlkCircleAry;
    std::vector<TArcBlk> BlkArcAry;
    std::vector<TBlockBlk> BlockAry;
    std::vector<TLwpBlk> BlkLwpAry;
    std::vector<TLwpVer> BlkLwpVerAry;
    std::vector<TTextBlk> BlkTextAry;
    std::vector<TLayer> LayerAry;
    std::vector<TInsertBlk> BlkInsertAry;
    std::vector<TAcadLineBlk> LineAry;
    std::vector<TCircleBlk> CircleAry;
    std::vector<TArcBlk> ArcAry;
    std::vector<TInsertBlk> ModelInsertAry;
    std::vector<TLwpBlk> LwpAry;
    std::vector<TLwpVer> LwpVerAry;
    std::vector<TTextBlk> TextAry;
    std::vector<TFaceBlk> FaceAry;
    std::vector<TEllipseBlk> EllipseAry;
    std::vector<TEllipseBlk> BlkEllipseAry;
    std::vector<TDimensionBlk> DimensionAry;
    std::vector<TSolidBlk> BlkSolidAry;
    std::vector<TSolidBlk> SolidAry;
    std::vector<TLeaderBlk> LeaderAry;
    std::vector<TSplineBlk> SplineAry;
    std::vector<TViewTbl> ViewAry;
    std::array<TAcadPoint, 2> DrawExtents {}; ///< minimum, then maximum

    // Empties every table except DrawExtents, as the reader does when it starts.
    void clearTables();
};

} // namespace zelkova
