/*
 * Checks the mapping between drawing units and pixels: ViewScale gives units per pixel from the
 * side of the view that limits the fit, divided by the fill factor, and ScreenToCad turns a pixel
 * back into a drawing point about the view centre, checked by a round trip through WorldToScreen.
 */
#include <gtest/gtest.h>

#include "render/primitives.h"
#include "render/view_transform.h"

namespace zelkova {
namespace {

struct ScaleCase {
    const char* name;
    double viewWidth;
    double viewHeight;
    double expected;
};

TEST(ViewScale, TheLimitingSideFitsAndTheFillFactorShrinks)
{
    // A 200 x 100 image.
    const ScaleCase cases[] = {
        {"wide_view_by_width", 400.0, 100.0, 2.0 / 0.5},
        {"tall_view_by_height", 100.0, 300.0, 3.0 / 0.5},
        {"equal_ratio_takes_width", 400.0, 200.0, 2.0 / 0.5},
        {"zero_height_is_one", 400.0, 0.0, 1.0 / 0.5},
        {"negative_width_is_one", -5.0, 10.0, 1.0 / 0.5},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ViewScale(c.viewWidth, c.viewHeight, 200, 100, 0.5), c.expected);
    }
}

TEST(ScreenToCad, CentrePixelOfAnEvenImageIsTheViewCentre)
{
    const TAcadPoint centre {12.5, -7.25, 3.0};
    // ScreenToCad takes the image height before its width: 480 rows, 640 columns, so pixel (320,
    // 240) is the centre.
    const TAcadPoint p = ScreenToCad(centre, 100.0, 50.0, {320, 240}, 480, 640, 0.95);
    EXPECT_DOUBLE_EQ(p.x, 12.5);
    EXPECT_DOUBLE_EQ(p.y, -7.25);
    EXPECT_DOUBLE_EQ(p.z, 0.0);
    // A zero width or negative height gives the origin, not the centre.
    const TAcadPoint none = ScreenToCad(centre, 0.0, -1.0, {3, 4}, 480, 640, 0.95);
    EXPECT_DOUBLE_EQ(none.x, 0.0);
    EXPECT_DOUBLE_EQ(none.y, 0.0);
}

TEST(ScreenToCad, InvertsTheForwardMappingOnEvenImages)
{
    const TAcadPoint centre {1000.0, 2000.0, 0.0};
    const double o = ViewScale(300.0, 200.0, 640, 480, 0.95);
    const TAcadPoint p = ScreenToCad(centre, 300.0, 200.0, {100, 50}, 480, 640, 0.95);
    EXPECT_EQ(WorldToScreen({p.x - centre.x, p.y - centre.y, 0.0}, o, {320, 240}), QPoint(100, 50));
    // An odd height puts the point one pixel higher than the exact inverse.
    const double oOdd = ViewScale(300.0, 200.0, 640, 481, 0.95);
    const TAcadPoint q = ScreenToCad(centre, 300.0, 200.0, {100, 50}, 481, 640, 0.95);
    // Height 481 halves to 240, so the inverse lands one row up.
    EXPECT_EQ(WorldToScreen({q.x - centre.x, q.y - centre.y, 0.0}, oOdd, {320, 240}), QPoint(100, 49));
}

} // namespace
} // namespace zelkova
