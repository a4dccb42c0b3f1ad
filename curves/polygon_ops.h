#pragma once

#include <cstdint>

#include "curves/point.h"

// The polygon one step further into nested linear interpolation at t: point i
// blends points i and i + 1 (u·b + (1 − u)·a in double, rounded to float).
// Fewer than two points give an empty list. Exact to the bit.
PointList LerpPolygon(const PointList& points, float t);

// The polygon of midpoints of consecutive points (P[i]·0.5 + P[i+1]·0.5 in
// double, rounded to float). Fewer than two points give an empty list.
PointList MidpointPolygon(const PointList& points);

// The control polygons of the 2^levels pieces of `levels` midpoint
// subdivisions, joined end to end: 2^levels·(n − 1) + 1 points from the first
// point to the last. A level below 1 subdivides once, one above
// kMaxSubdivisionLevels as often as that (the result doubles with each level);
// an empty list gives an empty list.
constexpr std::int32_t kMaxSubdivisionLevels = 9;
PointList Subdivide(const PointList& points, std::int32_t levels);
