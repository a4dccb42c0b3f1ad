#pragma once

#include "curves/point.h"

// The polygon one step further into nested linear interpolation at t: point i
// blends points i and i + 1 (u·b + (1 − u)·a in double, rounded to float).
// Fewer than two points give an empty list. Exact to the bit.
PointList LerpPolygon(const PointList& points, float t);

// The polygon of midpoints of consecutive points (P[i]·0.5 + P[i+1]·0.5 in
// double, rounded to float). Fewer than two points give an empty list.
PointList MidpointPolygon(const PointList& points);
