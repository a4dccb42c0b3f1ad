// advise: the least detail level at which each algorithm comes within a
// tolerance of the true curve, beside what an adaptive flattening needs.
#pragma once

#include <optional>
#include <vector>

#include "curves/point.h"
#include "lab/measurement/measure.h"

namespace lab {

// Wang's formula: the uniform segments that keep a polyline of the curve
// within `tolerancePx` of it, ⌈√(n(n − 1)/8 · max‖P(i+2) − 2P(i+1) + P(i)‖ /
// tolerance)⌉ for degree n, at least one.
long long WangSegments(const PointList& controlPoints, double tolerancePx);

// Flattenings of more segments than this are not measured: the measurement
// subdivides the curve near every segment, and 16,384 segments take some
// 100 MB and half a second.
constexpr long long kMostMeasuredWangSegments = 1LL << 14;

// Wang's N and the Hausdorff distance of the uniform N-segment flattening
// (the curve at k / N, k = 0 … N, in double), the upper end of its
// enclosure; none past kMostMeasuredWangSegments.
struct WangFlattening {
    long long segments;
    std::optional<double> hausdorffPx;
};
WangFlattening MeasureWang(const PointList& controlPoints, double tolerancePx);

struct Advice {
    CurveAlgorithm algorithm;
    // The least level 1 to 9 whose Hausdorff distance's enclosure lies
    // within the tolerance, upper end included; none when no level does.
    std::optional<int> detail;
    // The measurement at that level, or at level 9 when none is within.
    Measurement measurement;
};

// For each algorithm in order, levels measured from 1 up until one is within
// `tolerancePx` (the upper end of the Hausdorff distance's enclosure).
std::vector<Advice> Advise(const Measurer& measurer, const std::vector<CurveAlgorithm>& algorithms,
                           double tolerancePx, int runs);

}  // namespace lab
