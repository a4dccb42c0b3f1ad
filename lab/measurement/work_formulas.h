// The work one Recompute does, from the sizes alone: the counts that an
// instrumented build of curves/ tallies (the lab's tests check that they
// agree), here without slowing the real code down.
#pragma once

#include <cstddef>

#include "curves/point.h"
#include "curves/work_count.h"

namespace lab {

// For `controlPoints` points at `detail`, with `curvePoints` display points
// as the algorithm made them. Nested linear interpolation blends each sample
// through the whole recursion, 2^(n−1) − 1 blends with no sub-result reused;
// the Bernstein–Bézier form takes two pow calls and four multiplications per
// term; each subdivision splits once and takes n(n − 1)/2 midpoints.
CurveWork PredictedWork(CurveAlgorithm algorithm, std::size_t controlPoints, std::size_t curvePoints, int detail);

}  // namespace lab
