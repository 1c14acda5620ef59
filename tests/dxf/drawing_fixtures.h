/*
 * Gives each record only the fields that the extents and pen code read: layer "0" unless another
 * is passed, colour 7, line type BYLAYER except on text, and DefaultExtrusion. A test therefore
 * sets just the geometry it checks; expectPointNear compares points axis by axis.
 */
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include "dxf/drawing_model.h"
#include "dxf/dxf_constants.h"

// Records as the reader leaves them, for hand-built drawings in the preparation tests.
namespace zelkova::test {

inline TAcadLineBlk lineRecord(
    TAcadPoint st, TAcadPoint ed, const QString& layer = QStringLiteral("0"), SmallInt color = 7)
{
    TAcadLineBlk r;
    r.layer = layer;
    r.ltype = QStringLiteral("BYLAYER");
    r.color = color;
    r.st = st;
    r.ed = ed;
    r.code210 = DefaultExtrusion;
    return r;
}

inline TCircleBlk circleRecord(TAcadPoint center, double radius, TAcadPoint extrusion = DefaultExtrusion)
{
    TCircleBlk r;
    r.layer = QStringLiteral("0");
    r.ltype = QStringLiteral("BYLAYER");
    r.color = 7;
    r.center = center;
    // hankei holds the radius, here and in arcRecord.
    r.hankei = radius;
    r.code210 = extrusion;
    return r;
}

inline TArcBlk arcRecord(
    TAcadPoint center, double radius, double st, double ed, TAcadPoint extrusion = DefaultExtrusion)
{
    TArcBlk r;
    r.layer = QStringLiteral("0");
    r.ltype = QStringLiteral("BYLAYER");
    r.color = 7;
    r.center = center;
    r.hankei = radius;
    // st and ed are stored as passed; the extents cases pass 0 and 90, and their expected boxes
    // treat these as degrees, unlike ArcBox's radians.
    r.st = st;
    r.ed = ed;
    r.code210 = extrusion;
    return r;
}

inline TTextBlk textRecord(TAcadPoint pt10, const QString& str, double height = 1.0)
{
    TTextBlk r;
    r.layer = QStringLiteral("0");
    r.color = 7;
    r.pt10 = pt10;
    r.code40 = height;
    r.code41 = 1.0;
    r.code44 = 1.0;
    r.str = str;
    r.code210 = DefaultExtrusion;
    return r;
}

inline void expectPointNear(const TAcadPoint& actual, const TAcadPoint& expected, double tol = 1e-9)
{
    // Each axis has its own check, so a failure names the coordinate that differs.
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

} // namespace zelkova::test
