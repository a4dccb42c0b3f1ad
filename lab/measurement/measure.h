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
#include "lab/measurement/certified_distance.h"
#include "lab/measurement/reference.h"

namespace lab {

// The mean deviation is taken over the true curve at this many evenly spaced
// parameters: a mean weighted by the parameter, not by arc length.
constexpr int kDenseSamples = 2049;

struct Measurement {
    CurveAlgorithm algorithm;
    int detail;
    std::size_t curvePoints;
    // The middle of the Hausdorff distance's enclosure, its half-width and
    // its upper end (certified_distance.h).
    double hausdorffMaxPx;
    double hausdorffAccuracyPx;
    double hausdorffUpperPx;
    // Midpoint subdivision only: the bound on the Hausdorff distance known
    // before drawing (subdivision_bound.h).
    std::optional<double> subdivisionBoundPx;
    double meanDeviationPx;
    std::optional<double> evalErrorMaxPx;
    std::optional<double> evalErrorMaxUlp;
    // The a priori and the running bound on evalErrorMaxPx and the largest
    // condition number at the samples: NLI and BB-Form only. The condition
    // number is infinite (none) where the curve passes through the origin.
    std::optional<double> evalErrorBoundPx;
    std::optional<double> runningErrorBoundPx;
    std::optional<double> conditionNumber;
    // Each coordinate's largest condition number at the samples (NLI and
    // BB-Form; none where that coordinate of the curve is 0 at a sample).
    std::optional<double> conditionNumberX;
    std::optional<double> conditionNumberY;
    CurveWork work;
    double timeUsMedian;
    int runs;
};

// The mean distance from the curve's samples (evenly spaced in the
// parameter) to the polyline. Exact point-to-segment distances, in double.
double MeanDeviation(const PointList& polyline, const std::vector<ExactPoint>& curve);

// A display point that lies on the curve, with its parameter.
struct PointOnCurve {
    Point2 point;
    double t;
};

// The display points of `algorithm` at `detail` that are curve points: every
// sample of NLI and BB-Form and the last point, at 1; for midpoint
// subdivision the ends of its 2^L pieces, at k / 2^L (the points between them
// are control points of the pieces, not curve points).
std::vector<PointOnCurve> PointsOnCurve(CurveAlgorithm algorithm, int detail, const PointList& displayPoints,
                                        std::size_t controlPoints);

// One curve point against the true point at its parameter.
struct SampleFigures {
    double t;
    Point2 computed;
    ExactPoint exact;
    // The distance in pixels, and the larger coordinate error in float ulps
    // of the coordinate's scale Σ|x(i)|·B(i,n)(t), which the rounding error
    // is proportional to (the coordinate itself may be 0, where its own ulp
    // is 2^-149 and says nothing).
    double errorPx;
    double errorUlp;
    // Evaluating algorithms only: the condition numbers (none where
    // infinite), the a priori bound and, for NLI and BB-Form, the running
    // bound (running_bound.h), pixels.
    std::optional<double> condition;
    std::optional<double> conditionX;
    std::optional<double> conditionY;
    std::optional<double> boundPx;
    std::optional<double> runningBoundPx;
};

// The figures of each point. For NLI and BB-Form the point is recomputed
// alongside its running bound and must agree with `points` to the bit
// (std::logic_error otherwise).
std::vector<SampleFigures> SampleRows(CurveAlgorithm algorithm, const PointList& controlPoints,
                                      const std::vector<PointOnCurve>& points, const Reference& reference);

// The largest of each figure over the rows: compare's figures. A condition
// number is none when one row's is.
struct SampleMaxima {
    double errorPx = 0.0;
    double errorUlp = 0.0;
    std::optional<double> condition;
    std::optional<double> conditionX;
    std::optional<double> conditionY;
    std::optional<double> boundPx;
    std::optional<double> runningBoundPx;
};
SampleMaxima Maxima(const std::vector<SampleFigures>& rows);

// The rows behind compare's evaluation figures: one per curve point of
// `algorithm` at `detail`.
std::vector<SampleFigures> LevelSamples(CurveAlgorithm algorithm, int detail, const PointList& controlPoints,
                                        const Reference& reference);

// The program's point of NLI (NLIPoint over the whole polygon) or BB-Form
// (BBFormPoint), or a lab evaluator's, at a parameter of one's choosing.
Point2 PointAt(CurveAlgorithm algorithm, const PointList& controlPoints, float t);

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
    CertifiedDistance distance_;
};

}  // namespace lab
