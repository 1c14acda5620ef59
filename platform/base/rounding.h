#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelkova {

// Rounds to the nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> 0).
// Every double -> pixel, font size or step count conversion goes through here; qRound and
// std::lround round halves away from zero and would differ at .5. Values beyond the int range
// (and NaN) are clamped, so callers never meet undefined behaviour on wild coordinates.
inline int roundHalfEven(double value)
{
#if defined(__SSE2__)
    // Within the int range the processor's conversion gives the same: it rounds in the current
    // rounding mode as nearbyint does, without nearbyint's library call, which the redraw makes
    // four times for each of up to millions of lines. NaN fails the test and goes on below.
    if (value >= static_cast<double>(std::numeric_limits<int>::min())
        && value <= static_cast<double>(std::numeric_limits<int>::max())) {
        return _mm_cvtsd_si32(_mm_set_sd(value));
    }
#endif
    if (std::isnan(value)) {
        return 0;
    }
    const double r = std::nearbyint(value);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(r) + 0; // + 0 turns -0 into 0
}

// Truncates toward zero with the same clamping as roundHalfEven, for the places that truncate.
inline int truncToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// A wide integer clamped to the int range, as pixel sums that may overflow are handed on.
inline int clampToInt(long long value)
{
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Whether every value within margin of value rounds (halves to even) to the same integer, which
// is then set in rounded: value lies within the int range, farther than margin from halfway
// between two integers. False for NaN.
inline bool roundsClearOfHalfway(double value, double margin, int& rounded)
{
    constexpr double Reach = 1073741824.0; // 2^30
    if (!(std::abs(value) < Reach)) {
        return false;
    }
    const int nearest = roundHalfEven(value);
    if (!(0.5 - std::abs(value - nearest) > margin)) {
        return false;
    }
    rounded = nearest;
    return true;
}

} // namespace zelkova
