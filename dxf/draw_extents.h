#pragma once

#include <array>

#include <QString>

#include "dxf/drawing_model.h"
#include "dxf/layer_lookup.h"

// The rectangle that the visible drawing occupies, and the boxes of single entities that it is
// made of (also used to pick entities and to skip those outside the view).
namespace zelkova {

// An axis-parallel box in drawing units; only x and y are meaningful.
struct TAcadBox {
    TAcadPoint min;
    TAcadPoint max;
};

// CalcDrawExtents record by record, for loops over the drawing tables that do other work as well:
// add the lines, circles and arcs, then the texts only when none of those counted. Valid while the
// layer table is not changed.
class ExtentsBuilder {
public:
    explicit ExtentsBuilder(const TDrawing& drawing);

    void add(const TAcadLineBlk& line);
    void add(const TCircleBlk& circle);
    void add(const TArcBlk& arc);
    void add(const TTextBlk& text);

    // Takes what a builder of the records that follow this one's took, with the result of adding
    // those records here. Only for a later builder that took no coordinate that is not a number:
    // the first box taken decides such a coordinate, so that builder has lost the boxes after it
    // and its records are to be added here instead.
    void join(const ExtentsBuilder& later);
    bool tookNotANumber() const { return m_tookNotANumber; }

    // Whether any box was taken.
    bool any() const { return m_any; }
    // The value of DrawExtents: minimum and maximum, z 0; all zero when no box was taken.
    std::array<TAcadPoint, 2> extents() const;

private:
    template <typename Record> bool counts(const Record& record) const;
    void take(const TAcadBox& box);
    bool holds(const TAcadBox& box) const;

    LayerLookup m_layers;
    bool m_any = false;
    bool m_tookNotANumber = false;
    TAcadBox m_box;
};

// Writes DrawExtents: the union of the boxes of every visible, drawn (code67 0) segment, circle
// and arc on a visible layer; the texts count only when none of those does. All zero when
// nothing counts. Layers not in the table count as visible.
void CalcDrawExtents(TDrawing& drawing);

TAcadBox SegmentBox(const TAcadPoint& p1, const TAcadPoint& p2);

TAcadBox CircleBox(const TAcadPoint& centre, double radius);

// The box of the counter-clockwise arc from startAngle to endAngle (radians, expected in
// [0, 2*pi]); an end not greater than the start runs through angle 0 (equal angles: full turn).
TAcadBox ArcBox(const TAcadPoint& centre, double radius, double startAngle, double endAngle);

// An estimate of a text's area from its height (no glyphs are measured). For a TEXT, width is
// the width factor and the anchor is pt10 when both alignment codes are 0, else pt11; for an
// MTEXT, width is the reference rectangle width, lineSpacing its factor, the anchor pt10 and the
// line count that of SplitMTextLines. rotation in degrees.
TAcadBox TextBox(const TAcadPoint& pt10, const TAcadPoint& pt11, double height, double width, double rotation,
    double lineSpacing, int attachment, int hAlign, int vAlign, const QString& text, bool isMText);

} // namespace zelkova
