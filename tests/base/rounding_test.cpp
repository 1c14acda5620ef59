#include <cfenv>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/base/rounding.h"

namespace zelkova {
namespace {

// roundHalfEven takes a short way within the int range; it must give what nearbyint gives
// there, and clamp beyond it.
TEST(Rounding, RoundHalfEvenIsNearbyintWithinTheIntRangeAndClampsBeyond)
{
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const struct {
        double value;
        int rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {0.49999999999999994, 0},
        {-0.0, 0},
        {1234.5000000001, 1235},
        {-7.49, -7},
        {2147483646.5, 2147483646},
        {2147483647.0, Max},
        {2147483647.4, Max},
        {2147483647.5, Max},
        {-2147483648.0, Min},
        {-2147483648.5, Min},
        {-2147483649.0, Min},
        {1e300, Max},
        {-1e300, Min},
        {std::numeric_limits<double>::infinity(), Max},
        {-std::numeric_limits<double>::infinity(), Min},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
    }
    // Halves and their neighbours across the range against the library's rounding.
    for (double base = 1.0; base < 2e9; base *= 1.7) {
        for (const double v :
            {base + 0.5, std::nextafter(base + 0.5, 0.0), std::nextafter(base + 0.5, 1e10)}) {
            EXPECT_EQ(roundHalfEven(v), static_cast<int>(std::nearbyint(v))) << v;
            EXPECT_EQ(roundHalfEven(-v), static_cast<int>(std::nearbyint(-v))) << -v;
        }
    }
}

} // namespace
} // namespace zelkova
