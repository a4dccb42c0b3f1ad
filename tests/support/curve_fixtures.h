// Named control polygons shared by the curve tests and the benchmarks.
#pragma once

#include <cstddef>

#include "curves/point.h"

namespace fixtures {

// A parabola whose points at quarter parameters are whole numbers.
inline PointList ThreePoints() { return {{0, 0}, {100, 200}, {200, 0}}; }

// The cubic of the worked subdivision example; its points at dyadic
// parameters are exact floats.
inline PointList Worked4() { return {{100, 400}, {200, 100}, {400, 100}, {500, 400}}; }

// The most control points a curve may hold, zigzagging across the window.
inline PointList Twenty() {
    PointList points;
    for (int i = 0; i < 20; ++i) {
        points.push_back({20.0f + 30.0f * static_cast<float>(i), (i % 2 == 0) ? 100.0f : 380.0f});
    }
    return points;
}

// n points whose coordinates use all the bits of a float.
inline PointList Awkward(std::size_t n) {
    PointList points;
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i);
        points.push_back(
            {13.37f + 31.1f * k + 0.1f / (k + 3.0f), 240.3f + ((i % 3 == 0) ? -197.7f : 171.9f) / (k + 1.3f)});
    }
    return points;
}

}  // namespace fixtures
