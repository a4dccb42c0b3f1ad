/*
 * Runs an algorithm on one control polygon and turns its display points into distances, rounding
 * errors, error bounds, a work count and a median time. Measurer builds the reference curve, its
 * dense samples and the distance object once, and Measure reuses them for each algorithm and
 * detail. There the points take two routes: the whole polyline goes to the Hausdorff and mean
 * distances, while those of its points that lie on the curve pass through PointsOnCurve,
 * SampleRows and Maxima. LevelSamples takes the second route alone and stops at the rows.
 */
#include "lab/measurement/measure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "lab/measurement/curve_model.h"
#include "lab/measurement/error_bound.h"
#include "lab/measurement/lab_evaluators.h"
#include "lab/measurement/portable_math.h"
#include "lab/measurement/running_bound.h"
#include "lab/measurement/subdivision_bound.h"
#include "lab/measurement/sample_parameters.h"
#include "lab/measurement/work_formulas.h"

namespace lab {
namespace {

struct Vec {
    double x;
    double y;
};

// Projects p onto the line through a and b and clamps the foot to the segment. For p = (3, 4), a =
// (0, 0), b = (2, 0), s = 6 / 4 = 1.5 becomes 1, so the nearest point is b and the result 1 + 16 =
// 17. The square is returned so that DistanceToPolyline takes one root for the whole polyline.
double SquaredSegmentDistance(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double s = 0.0;
    // When a and b coincide the projection would be 0 / 0; s stays 0 and the distance is the one
    // to a.
    if (length2 > 0.0) {
        s = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    }
    const double ex = p.x - (a.x + s * dx);
    const double ey = p.y - (a.y + s * dy);
    return ex * ex + ey * ey;
}

double DistanceToPolyline(Vec p, const std::vector<Vec>& polyline) {
    // A single point has no segment, so the loop below would leave the distance infinite.
    if (polyline.size() == 1) return Hypot(p.x - polyline[0].x, p.y - polyline[0].y);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        best = std::min(best, SquaredSegmentDistance(p, polyline[i], polyline[i + 1]));
    }
    return std::sqrt(best);
}

std::vector<Vec> ToVecs(const PointList& points) {
    std::vector<Vec> vecs;
    for (const Point2& p : points) vecs.push_back({p.x, p.y});
    return vecs;
}

// The gap between the float nearest to |reference| and the next one above it: 2^-23 for 1.0, and
// 2^-149 for 0, so dividing by it is never a division by zero.
double UlpOf(double reference) {
    const float nearest = std::fabs(static_cast<float>(reference));
    return static_cast<double>(std::nextafter(nearest, std::numeric_limits<float>::infinity())) -
           static_cast<double>(nearest);
}

}  // namespace

// Sorts its own copy and needs at least one value. {5, 1, 3, 2} becomes 1, 2, 3, 5 with middle =
// 2, giving (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Measures one way only, from the curve to the polyline, and visits every segment for every curve
// point. An empty `curve` would give 0 / 0.
double MeanDeviation(const PointList& polyline, const std::vector<ExactPoint>& curve) {
    const std::vector<Vec> drawn = ToVecs(polyline);
    double sum = 0.0;
    for (const ExactPoint& c : curve) sum += DistanceToPolyline({c.x, c.y}, drawn);
    return sum / static_cast<double>(curve.size());
}

std::vector<PointOnCurve> PointsOnCurve(CurveAlgorithm algorithm, int detail, const PointList& displayPoints,
                                        std::size_t controlPoints) {
    std::vector<PointOnCurve> points;
    // Neighbouring pieces share an end, so each piece adds controlPoints - 1 display points after
    // the first. With 4 control points and 25 display points the stride is 3 and there are 24 / 3
    // = 8 pieces: points 0, 3, ... 24 at t = 0, 1/8, ... 1.
    if (algorithm == MidpointSubdivision) {
        const std::size_t stride = controlPoints - 1;
        // The size test must come first: one control point makes the stride 0, and the remainder
        // would divide by it.
        if (controlPoints < 2 || (displayPoints.size() - 1) % stride != 0) {
            throw std::logic_error("midpoint subdivision's points are not whole pieces");
        }
        const std::size_t pieces = (displayPoints.size() - 1) / stride;
        for (std::size_t k = 0; k <= pieces; ++k) {
            points.push_back({displayPoints[k * stride], static_cast<double>(k) / static_cast<double>(pieces)});
        }
        return points;
    }
    const std::vector<float> parameters = SampleParameters(algorithm, detail);
    // One display point more than there are parameters, because the curve ends with the last
    // control point, whose parameter 1 is added by hand below.
    if (displayPoints.size() != parameters.size() + 1) {
        throw std::logic_error("display points and sample parameters disagree in number");
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) points.push_back({displayPoints[i], parameters[i]});
    points.push_back({displayPoints.back(), 1.0});
    return points;
}

std::vector<SampleFigures> SampleRows(CurveAlgorithm algorithm, const PointList& controlPoints,
                                      const std::vector<PointOnCurve>& points, const Reference& reference) {
    // An infinite condition number becomes none, which the reports can write as a gap.
    const auto finite = [](double value) { return std::isfinite(value) ? std::optional<double>(value) : std::nullopt; };
    std::vector<SampleFigures> rows;
    for (const PointOnCurve& p : points) {
        const ExactPoint exact = reference.At(p.t);
        // The errors in ulps are measured against this scale rather than the coordinate itself,
        // which can cancel to 0 while its terms are large.
        const CoordinateScale scale = MagnitudeScale(controlPoints, p.t);
        const double dx = static_cast<double>(p.point.x) - exact.x;
        const double dy = static_cast<double>(p.point.y) - exact.y;
        SampleFigures row{p.t, p.point, exact, Hypot(dx, dy),
                          std::max(std::fabs(dx) / UlpOf(scale.x), std::fabs(dy) / UlpOf(scale.y)),
                          std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        // Midpoint subdivision evaluates nothing at a chosen t, so its rows keep all five optional
        // figures empty.
        if (algorithm != MidpointSubdivision) {
            // Nothing is lost here: the parameters were floats before PointsOnCurve widened them,
            // and the last one is 1.
            const float t = static_cast<float>(p.t);
            if (!IsLabAlgorithm(algorithm)) {
                const RunningPoint running = Running(algorithm, controlPoints, t);
                // The running bound describes the evaluation made inside Running, so it may stand
                // beside the program's point only if both computed the same coordinates. A NaN in
                // either also throws, since it equals nothing.
                if (running.point.x != p.point.x || running.point.y != p.point.y) {
                    throw std::logic_error("the running bound's evaluation differs from the program's point");
                }
                row.runningBoundPx = WithReferenceRoundingPx(controlPoints, p.t, running.errorX, running.errorY);
            }
            const CoordinateScale each = CoordinateConditionNumbers(controlPoints, t);
            row.condition = finite(ConditionNumber(controlPoints, t));
            row.conditionX = finite(each.x);
            row.conditionY = finite(each.y);
            row.boundPx = EvalErrorBoundPx(algorithm, controlPoints, t);
        }
        rows.push_back(row);
    }
    return rows;
}

SampleMaxima Maxima(const std::vector<SampleFigures>& rows) {
    SampleMaxima maxima;
    // None absorbs: once a row lacks a figure, the maximum stays none whatever follows. The first
    // row must therefore be copied rather than compared, as an optional that starts empty would
    // keep every maximum empty. For 2, none, 5 the result goes 2, none, none.
    const auto larger = [](std::optional<double>& most, const std::optional<double>& value, bool first) {
        if (first) {
            most = value;
        } else if (most && value) {
            most = std::max(*most, *value);
        } else {
            most = std::nullopt;
        }
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SampleFigures& row = rows[i];
        maxima.errorPx = std::max(maxima.errorPx, row.errorPx);
        maxima.errorUlp = std::max(maxima.errorUlp, row.errorUlp);
        larger(maxima.condition, row.condition, i == 0);
        larger(maxima.conditionX, row.conditionX, i == 0);
        larger(maxima.conditionY, row.conditionY, i == 0);
        larger(maxima.boundPx, row.boundPx, i == 0);
        larger(maxima.runningBoundPx, row.runningBoundPx, i == 0);
    }
    return maxima;
}

Point2 PointAt(CurveAlgorithm algorithm, const PointList& controlPoints, float t) {
    if (IsLabAlgorithm(algorithm)) return LabPoint(algorithm, controlPoints, t);
    const auto model = QuietModel(controlPoints);
    // The two indices are the first and last control point, both included, hence size - 1.
    if (algorithm == NLI) return model->NLIPoint(0, static_cast<std::uint32_t>(controlPoints.size() - 1), t);
    if (algorithm == BBForm) return model->BBFormPoint(t);
    throw std::invalid_argument("midpoint subdivision has no point at a parameter of one's choosing");
}

// Members are initialised in the order the class declares them, so reference_ has to stay declared
// before dense_, which is computed from it.
Measurer::Measurer(const PointList& controlPoints)
    : controlPoints_(controlPoints),
      reference_(controlPoints),
      dense_(reference_.Dense(kDenseSamples)),
      distance_(controlPoints) {}

Measurement Measurer::Measure(CurveAlgorithm algorithm, int detail, int runs) const {
    auto model = QuietModel(controlPoints_);
    PointList curve;
    std::vector<double> times;
    // At least one run is made even for runs = 0, because both Median and the distances below need
    // a result.
    for (int run = 0; run < std::max(runs, 1); ++run) {
        const auto start = std::chrono::steady_clock::now();
        // The lab's algorithms are timed with the building of their returned list. For the
        // program's own, the copy out of the model waits until after the loop and stays out of the
        // times.
        if (IsLabAlgorithm(algorithm)) {
            curve = LabCurve(algorithm, controlPoints_, detail);
        } else {
            model->Recompute(algorithm, detail);
        }
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    if (!IsLabAlgorithm(algorithm)) curve = model->displayPoints;
    const DistanceEnclosure hausdorff = distance_.Hausdorff(curve);

    const std::vector<PointOnCurve> onCurve = PointsOnCurve(algorithm, detail, curve, controlPoints_.size());
    const SampleMaxima most = Maxima(SampleRows(algorithm, controlPoints_, onCurve, reference_));

    // The values fill Measurement by position. Many neighbours share a type, so two swapped lines
    // would still compile; keep this order in step with the struct.
    return {algorithm,
            detail,
            curve.size(),
            hausdorff.MiddlePx(),
            hausdorff.HalfWidthPx(),
            hausdorff.highPx,
            algorithm == MidpointSubdivision ? std::optional<double>(SubdivisionBoundPx(controlPoints_, detail))
                                             : std::nullopt,
            MeanDeviation(curve, dense_),
            most.errorPx,
            most.errorUlp,
            most.boundPx,
            most.runningBoundPx,
            most.condition,
            most.conditionX,
            most.conditionY,
            IsLabAlgorithm(algorithm) ? LabWork(algorithm, controlPoints_.size(), curve.size())
                                      : PredictedWork(algorithm, controlPoints_.size(), curve.size(), detail),
            Median(times),
            static_cast<int>(times.size())};
}

// Computes the curve once, untimed. `reference` must be built from the same control points, since
// each row is compared with its value at the same parameter.
std::vector<SampleFigures> LevelSamples(CurveAlgorithm algorithm, int detail, const PointList& controlPoints,
                                        const Reference& reference) {
    PointList curve;
    if (IsLabAlgorithm(algorithm)) {
        curve = LabCurve(algorithm, controlPoints, detail);
    } else {
        auto model = QuietModel(controlPoints);
        model->Recompute(algorithm, detail);
        curve = model->displayPoints;
    }
    return SampleRows(algorithm, controlPoints, PointsOnCurve(algorithm, detail, curve, controlPoints.size()), reference);
}

}  // namespace lab
