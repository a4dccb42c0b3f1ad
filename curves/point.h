#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

// Every curve result is exact to the bit only when float arithmetic is
// evaluated in the precision of its type (no x87 extended intermediates).
static_assert(FLT_EVAL_METHOD == 0, "curve arithmetic needs FLT_EVAL_METHOD == 0");

// A point in window pixels: origin at the client area's top-left, y down.
struct Point2 {
    float x;
    float y;
};

using PointList = std::vector<Point2>;

// Which algorithm Recompute uses; the values are those of the menu's choices.
enum CurveAlgorithm : std::int32_t {
    NLI = 0,
    BBForm = 1,
    MidpointSubdivision = 2,
};
