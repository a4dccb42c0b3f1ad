// render --error-map: the drawn polyline coloured segment by segment by its
// distance from the true curve, on a logarithmic colour scale whose legend is
// in pixels; one panel, or the three algorithms' panels on one scale.
#pragma once

#include <vector>

#include "curves/point.h"
#include "lab/drawing/scene.h"

namespace lab {

// Whole decades of pixels from `lowPx` to `highPx`.
struct ColourScale {
    double lowPx;
    double highPx;
};

// The decades that hold the distances: from the largest's decade down to the
// smallest positive one's, at most four decades and at least one, none below
// 10^-9 pixels; what lies below (a zero too) takes the low end.
ColourScale FitColourScale(const std::vector<double>& distancesPx);

// From blue at the low end through cyan, green and yellow to red at the high
// end, by the logarithm of the distance.
Colour ScaleColour(const ColourScale& scale, double distancePx);

// One scene per algorithm (the three with options.all): the control polygon,
// the markers and each segment of the curve, 3 pixels wide, in its colour,
// with its distance;
// the first carries the scale's legend, each its algorithm and detail as
// title.
std::vector<Scene> BuildErrorMap(const PointList& controlPoints, const RenderOptions& options);

}  // namespace lab
