#pragma once

#include "dxf/drawing_model.h"
#include "render/view_transform.h"

// Whether an entity may show in a view rectangle: the cheap inside tests first, then whether
// the entity's box (or the segment itself) crosses an edge of the view. An entity whose box
// encloses the whole view while its reference point lies outside crosses no edge and counts
// as not in view.
namespace zelkova {

// Both ends inside, or the segment crosses an edge of the view.
bool LineInView(const TAcadLineBlk& line, const TAcadBox& view);

// The centre inside, or the circle's box and the view have crossing edges.
bool CircleInView(const TCircleBlk& circle, const TAcadBox& view);

// The centre or an end point inside, or the arc's box and the view have crossing edges.
bool ArcInView(const TArcBlk& arc, const TAcadBox& view);

// The insertion point inside, or the text's box and the view have crossing edges.
bool TextInView(const TTextBlk& text, const TAcadBox& view);

} // namespace zelkova
