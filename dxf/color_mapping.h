#pragma once

#include <vector>

#include <QString>
#include <QStringView>

#include "dxf/drawing_model.h"
#include "dxf/layer_lookup.h"
#include "platform/base/pen_style.h"
#include "platform/base/screen_color.h"

// Drawing colours and line styles: AutoCAD Color Index numbers to screen colours, linetype
// names to cosmetic pen styles, the lookups in the layer table and two colour utilities.
// Layer names are compared exactly (case-sensitive); the first match in table order counts.
namespace zelkova {

// The screen colour of an ACI number. Works on the absolute value (a layer that is off keeps
// its colour); 0, 256 and anything above 256 are white.
ScreenColor AciToColor(int aci);

// The pen style of a linetype name, by its upper-cased prefix (CON, HID, DASHE, CEN, BOR,
// DASHD, DEV, PHA, DOT); every other name is solid.
PenStyle LineTypeToPenStyle(QStringView name);

// The pen style of an entity: the linetype "BYLAYER" (exactly) or an empty one is replaced by
// the linetype of the entity's layer when the layer is in the table.
PenStyle ResolvePenStyle(const TDrawing& drawing, const QString& ltype, const QString& layer);

// Stamps PenColor, PenStyle and layindex on every record of LineAry, ArcAry and CircleAry, and
// PenColor and layindex on every record of TextAry. The stored colour number is used unchanged.
void ResolveEntityPens(TDrawing& drawing);

// Index of the first layer of that name, -1 when there is none.
int LayerIndexOf(const TDrawing& drawing, const QString& name);

// The visible flag of a layer index; an index outside the table counts as visible.
bool IsLayerIndexVisible(const TDrawing& drawing, int index);

// The visible flag of the first layer of that name; a name not in the table counts as visible.
bool IsLayerVisible(const TDrawing& drawing, const QString& name);

// Sets the visible flag of the first layer of that name; does nothing when there is none.
void SetLayerVisible(TDrawing& drawing, const QString& name, bool visible);

// One 8-bit sRGB channel (0..255) made linear.
double ChannelLuminance(int channel);

// WCAG 2.0 relative luminance of an 8-bit RGB colour, 0 (black) to 1 (white).
double RelativeLuminance(int red, int green, int blue);

// The colour of ACI 0..256 whose luminance differs most from the given colour's; ties keep the
// lower index. Used to write layer names over their colour swatches.
ScreenColor ContrastAciColor(ScreenColor colour);

// 0xFFFFFF minus the colour's low 24 bits: white and black swap.
ScreenColor InvertColor(ScreenColor colour);

// ResolveEntityPens record by record, for loops over the drawing tables that do other work as
// well. Valid while the layer table is not changed.
class EntityPens {
public:
    explicit EntityPens(const TDrawing& drawing);

    void stamp(TAcadLineBlk& line) const;
    void stamp(TArcBlk& arc) const;
    void stamp(TCircleBlk& circle) const;
    void stamp(TTextBlk& text) const; ///< no pen style for texts

private:
    template <typename Record> void stampDrawn(Record& record) const;

    LayerLookup m_layers;
    std::vector<PenStyle> m_layerStyles; ///< the by-layer style of each layer, worked out once
};

} // namespace zelkova
