// How far midpoint subdivision's polyline can be from the true curve, known
// before it is drawn: the control polygon of a degree-n piece lies within
// ⌊n/2⌋⌈n/2⌉/(2n) · max‖Δ²b‖ of the piece (Nairn, Peters and Lutterkort
// 1999), and each split quarters the second differences, so after L splits
// the polyline is within that times 4^-L; the float stores of the midpoints
// add their own share. docs/lab/subdivision_bound.md derives it.
#pragma once

#include "curves/point.h"

namespace lab {

// The constant ⌊n/2⌋⌈n/2⌉/(2n) for degree n ≥ 1.
double PolygonDistanceConstant(std::size_t degree);

// max over i of ‖b(i+2) − 2b(i+1) + b(i)‖, pixels (0 for fewer than three
// points).
double LargestSecondDifference(const PointList& controlPoints);

// The bound, in pixels, on the Hausdorff distance between the program's
// midpoint subdivision at `detail` (detail 1 draws the polygon itself,
// detail L ≥ 2 splits L times) and the true curve: the classical term and
// the midpoints' rounding.
double SubdivisionBoundPx(const PointList& controlPoints, int detail);

}  // namespace lab
