/*
 * Checks that value-initialised records start with empty strings and zero numbers, including
 * extrusion and scale, and what makeDefaultLayer fills in. It also checks that clearTables empties
 * the tables but leaves DrawExtents as it was.
 */
#include <gtest/gtest.h>

#include "dxf/drawing_model.h"

using namespace zelkova;

namespace {

TEST(DrawingModel, NewRecordsAreZeroFilled)
{
    const TAcadLineBlk line {};
    EXPECT_TRUE(line.layer.isEmpty());
    EXPECT_EQ(line.color, 0);
    EXPECT_EQ(line.code210, (TAcadPoint {0, 0, 0}));
    EXPECT_EQ(line.PenStyle, PenStyle::Solid);
    const TInsertBlk insert {};
    EXPECT_EQ(insert.scale, (TAcadPoint {0, 0, 0}));
}

TEST(DrawingModel, DefaultLayerAndClearKeepsExtents)
{
    const TLayer layer = makeDefaultLayer(QStringLiteral("WALL"));
    EXPECT_EQ(layer.Name, QStringLiteral("WALL"));
    EXPECT_EQ(layer.color, 7);
    EXPECT_EQ(layer.code70, 0);
    EXPECT_EQ(layer.ltype, QStringLiteral("CONTINUOUS"));
    EXPECT_TRUE(layer.visible);

    TDrawing drawing;
    drawing.LineAry.resize(3);
    drawing.LayerAry.push_back(layer);
    drawing.BlockAry.resize(1);
    // Extents set before the clear must still be there afterwards, so they stay until recomputed.
    drawing.DrawExtents = {TAcadPoint {1, 2, 0}, TAcadPoint {3, 4, 0}};
    drawing.clearTables();
    EXPECT_TRUE(drawing.LineAry.empty());
    EXPECT_TRUE(drawing.LayerAry.empty());
    EXPECT_TRUE(drawing.BlockAry.empty());
    EXPECT_EQ(drawing.DrawExtents[1], (TAcadPoint {3, 4, 0}));
}

} // namespace
