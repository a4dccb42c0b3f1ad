#pragma once

#include <cstdint>

#include "curves/curve_limits.h"
#include "curves/point.h"

// The control polygons of the 2^levels pieces of `levels` midpoint
// subdivisions, joined end to end: 2^levels·(n − 1) + 1 points from the first
// point to the last. A level below 1 subdivides once, one above
// kMaxCurveDetail as often as that (the result doubles with each level);
// an empty list gives an empty list. Exact to the bit.
PointList Subdivide(const PointList& points, std::int32_t levels);
