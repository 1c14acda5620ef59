#pragma once

#include "dxf/acad_point.h"

// The named factors and tolerances of the drawing code, in one place so that no pass carries
// its own literal.
namespace zelkova {

// Degrees -> radians and back, as exact doubles.
inline constexpr double DegToRad = 0.017453292519943295;
inline constexpr double RadToDeg = 57.29577951308232;

// The quadrant angles, compared for exact equality by the geometry code.
inline constexpr double HalfPi = 1.5707963267948966;
inline constexpr double Pi = 3.141592653589793;
inline constexpr double ThreeHalfPi = 4.71238898038469;
inline constexpr double TwoPi = 6.283185307179586;

// Equal points and axis-parallel directions.
inline constexpr double PointTolerance = 1e-5;
// Parallel segments, and the lower bound of an on-segment intersection parameter.
inline constexpr double ParallelTolerance = 1e-12;
// The arbitrary axis algorithm's threshold (1/64).
inline constexpr double ArbitraryAxisThreshold = 0.015625;

// The step in records by which the reader and every pass grow a table ahead of their appends.
inline constexpr int GrowStep = 1000;
// The extrusion direction of a new entity record.
inline constexpr TAcadPoint DefaultExtrusion {0.0, 0.0, 1.0};

} // namespace zelkova
