// How far each algorithm's polyline is from the true curve, what it costs and
// how long it takes, for one control polygon.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "curves/point.h"
#include "curves/work_count.h"
#include "lab/algorithm_names.h"
#include "lab/reference.h"

namespace lab {

// The true curve sampled at this many evenly spaced parameters; the
// polyline's own side is sampled at least every half pixel along each
// segment (up to kMaxSegmentSamples points a segment).
constexpr int kDenseSamples = 2049;
constexpr int kMaxSegmentSamples = 64;

struct Measurement {
    CurveAlgorithm algorithm;
    int detail;
    std::size_t curvePoints;
    double hausdorffMaxPx;
    double meanDeviationPx;
    std::optional<double> evalErrorMaxPx;  // none for midpoint subdivision
    std::optional<double> evalErrorMaxUlp;
    CurveWork work;
    double timeUsMedian;
    int runs;
};

// Distances between a polyline and the dense reference curve: the Hausdorff
// distance (both ways) and the mean distance from the curve's samples to the
// polyline. Exact point-to-segment distances, in double.
struct Deviation {
    double hausdorff;
    double mean;
};
Deviation PolylineDeviation(const PointList& polyline, const std::vector<ExactPoint>& curve);

// The largest distance (pixels) and the largest coordinate error (in ulps of
// the reference's float) of the display points against the reference at the
// same parameters; `parameters` are the samples, the last display point is
// taken at 1.
struct EvalError {
    double px;
    double ulp;
};
EvalError EvaluationError(const PointList& displayPoints, const std::vector<float>& parameters,
                          const Reference& reference);

// The middle value; the mean of the two middle ones for an even count.
double Median(std::vector<double> values);

class Measurer {
public:
    explicit Measurer(const PointList& controlPoints);
    Measurement Measure(CurveAlgorithm algorithm, int detail, int runs) const;

private:
    PointList controlPoints_;
    Reference reference_;
    std::vector<ExactPoint> dense_;
};

}  // namespace lab
