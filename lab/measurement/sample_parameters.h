// The parameters at which the program's evaluating algorithms sample the
// curve, in order: nested linear interpolation takes 4 per detail level, the
// Bernstein–Bézier form 7, each accumulated in float from 0 while below 1;
// the lab's own evaluators take NLI's.
// The display point after them is the last control point, at parameter 1.
#pragma once

#include <vector>

#include "curves/point.h"

namespace lab {

std::vector<float> SampleParameters(CurveAlgorithm algorithm, int detail);

}  // namespace lab
