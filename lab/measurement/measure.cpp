#include "lab/measurement/measure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "lab/measurement/curve_model.h"
#include "lab/measurement/error_bound.h"
#include "lab/measurement/portable_math.h"
#include "lab/measurement/sample_parameters.h"
#include "lab/measurement/work_formulas.h"

namespace lab {
namespace {

struct Vec {
    double x;
    double y;
};

double SquaredSegmentDistance(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double s = 0.0;
    if (length2 > 0.0) {
        s = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    }
    const double ex = p.x - (a.x + s * dx);
    const double ey = p.y - (a.y + s * dy);
    return ex * ex + ey * ey;
}

double DistanceToPolyline(Vec p, const std::vector<Vec>& polyline) {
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

double UlpOf(double reference) {
    const float nearest = std::fabs(static_cast<float>(reference));
    return static_cast<double>(std::nextafter(nearest, std::numeric_limits<float>::infinity())) -
           static_cast<double>(nearest);
}

}  // namespace

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double MeanDeviation(const PointList& polyline, const std::vector<ExactPoint>& curve) {
    const std::vector<Vec> drawn = ToVecs(polyline);
    double sum = 0.0;
    for (const ExactPoint& c : curve) sum += DistanceToPolyline({c.x, c.y}, drawn);
    return sum / static_cast<double>(curve.size());
}

std::vector<PointOnCurve> PointsOnCurve(CurveAlgorithm algorithm, int detail, const PointList& displayPoints,
                                        std::size_t controlPoints) {
    std::vector<PointOnCurve> points;
    if (algorithm == MidpointSubdivision) {
        const std::size_t stride = controlPoints - 1;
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
    if (displayPoints.size() != parameters.size() + 1) {
        throw std::logic_error("display points and sample parameters disagree in number");
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) points.push_back({displayPoints[i], parameters[i]});
    points.push_back({displayPoints.back(), 1.0});
    return points;
}

EvalError EvaluationError(const std::vector<PointOnCurve>& points, const Reference& reference,
                          const PointList& controlPoints) {
    EvalError error{0.0, 0.0};
    for (const PointOnCurve& p : points) {
        const ExactPoint exact = reference.At(p.t);
        const CoordinateScale scale = MagnitudeScale(controlPoints, p.t);
        const double dx = static_cast<double>(p.point.x) - exact.x;
        const double dy = static_cast<double>(p.point.y) - exact.y;
        error.px = std::max(error.px, Hypot(dx, dy));
        error.ulp = std::max({error.ulp, std::fabs(dx) / UlpOf(scale.x), std::fabs(dy) / UlpOf(scale.y)});
    }
    return error;
}

EvalBound EvaluationBound(CurveAlgorithm algorithm, const PointList& controlPoints,
                          const std::vector<PointOnCurve>& points) {
    double bound = 0.0;
    double condition = 0.0;
    CoordinateScale coordinates{0.0, 0.0};
    for (const PointOnCurve& p : points) {
        const float t = static_cast<float>(p.t);
        bound = std::max(bound, EvalErrorBoundPx(algorithm, controlPoints, t));
        condition = std::max(condition, ConditionNumber(controlPoints, t));
        const CoordinateScale each = CoordinateConditionNumbers(controlPoints, t);
        coordinates = {std::max(coordinates.x, each.x), std::max(coordinates.y, each.y)};
    }
    const auto finite = [](double value) { return std::isfinite(value) ? std::optional<double>(value) : std::nullopt; };
    return {bound, finite(condition), finite(coordinates.x), finite(coordinates.y)};
}

Measurer::Measurer(const PointList& controlPoints)
    : controlPoints_(controlPoints),
      reference_(controlPoints),
      dense_(reference_.Dense(kDenseSamples)),
      distance_(controlPoints) {}

Measurement Measurer::Measure(CurveAlgorithm algorithm, int detail, int runs) const {
    auto model = QuietModel(controlPoints_);
    std::vector<double> times;
    for (int run = 0; run < std::max(runs, 1); ++run) {
        const auto start = std::chrono::steady_clock::now();
        model->Recompute(algorithm, detail);
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    const PointList& curve = model->displayPoints;
    const DistanceEnclosure hausdorff = distance_.Hausdorff(curve);

    const std::vector<PointOnCurve> onCurve = PointsOnCurve(algorithm, detail, curve, controlPoints_.size());
    const EvalError error = EvaluationError(onCurve, reference_, controlPoints_);

    Measurement m{algorithm,
                  detail,
                  curve.size(),
                  hausdorff.MiddlePx(),
                  hausdorff.HalfWidthPx(),
                  hausdorff.highPx,
                  MeanDeviation(curve, dense_),
                  error.px,
                  error.ulp,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt,
                  PredictedWork(algorithm, controlPoints_.size(), curve.size(), detail),
                  Median(times),
                  static_cast<int>(times.size())};
    if (algorithm != MidpointSubdivision) {
        const EvalBound bound = EvaluationBound(algorithm, controlPoints_, onCurve);
        m.evalErrorBoundPx = bound.px;
        m.conditionNumber = bound.condition;
        m.conditionNumberX = bound.conditionX;
        m.conditionNumberY = bound.conditionY;
    }
    return m;
}

}  // namespace lab
