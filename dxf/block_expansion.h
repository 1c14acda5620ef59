#pragma once

#include <cstddef>
#include <memory>

#include "dxf/drawing_model.h"

// Block references and dimension pictures to plain records of the drawing tables, two levels
// deep: a reference of the drawing, and the references inside its definition. The lines,
// circles, arcs and texts of a definition are copied (block polylines must have been turned into
// block lines and arcs first); ellipses, faces, leaders, splines and dimensions inside
// definitions are not, solids only as part of a dimension picture. A reference to a definition
// that does not exist adds nothing. GetLayerColor may append layers that references name.
//
// Copy rule, for a reference R of definition D: each record of D (by bname, in table order:
// lines, circles, arcs, texts) is copied whole, its points mapped by R (minus D's base point,
// scaled, turned by R.rotate, plus R.base; z not turned), radii and text heights times |R.scale.x|,
// arc angles plus R.rotate; code67 and code210 become R's; a record on layer "0" or of colour 0
// (by block) takes R's layer, linetype and layer colour.
namespace zelkova {

// Expands each visible reference of ModelInsertAry, in table order, one level deep.
void ExpandModelInserts(TDrawing& drawing);

// For each definition in table order: copies a dimension picture (a definition that a DIMENSION
// names) unchanged into the drawing, its solids as triangles; puts the references inside each
// definition that visible drawing references place, mapped by those references, into
// BlkInsertAry, and those of anonymous definitions ("*" names) also unchanged. Then calls
// ExpandNestedInserts. Nested references of named definitions that no visible drawing reference
// places are left out: drawn at block coordinates they would be a wrong picture.
void ExpandBlocks(TDrawing& drawing);

// Expands each visible entry of BlkInsertAry one level deep, as ExpandModelInserts does; an
// entry from an anonymous definition counts only when the drawing has no dimensions or the
// definition is a dimension picture.
void ExpandNestedInserts(TDrawing& drawing);

// Numbers of records to append to the drawing tables, and of the nested references that
// ExpandBlocks prepares in BlkInsertAry on the way.
struct ExpansionCounts {
    std::size_t lines = 0;
    std::size_t circles = 0;
    std::size_t arcs = 0;
    std::size_t texts = 0;
    std::size_t nestedReferences = 0;

    // All of them; the largest size when that does not fit.
    std::size_t total() const;
};

// How many records ExpandModelInserts and then ExpandBlocks would append: a capacity hint, so that
// the drawing tables can be grown once for all the passes, and the measure of how far a drawing
// multiplies its block records. Counts too large for a size are the largest size. Changes
// nothing, not even LayerAry.
ExpansionCounts ExpandedRecordsHint(const TDrawing& drawing);

// The passes above with the block tables, definitions, drawing references and dimensions indexed
// by name once for all of them (each function above builds its own index). Build it once the
// block polylines have become block lines and arcs; it holds while the block tables, BlockAry,
// ModelInsertAry and DimensionAry stay as they are.
class BlockExpansion {
public:
    explicit BlockExpansion(const TDrawing& drawing);
    ~BlockExpansion();
    BlockExpansion(const BlockExpansion&) = delete;
    BlockExpansion& operator=(const BlockExpansion&) = delete;

    ExpansionCounts expandedRecords(const TDrawing& drawing) const; ///< ExpandedRecordsHint
    void expandModelInserts(TDrawing& drawing) const; ///< ExpandModelInserts
    void expandBlocks(TDrawing& drawing) const; ///< ExpandBlocks, ExpandNestedInserts included

    struct Index; ///< opaque

private:
    std::unique_ptr<const Index> m_index;
};

} // namespace zelkova
