#include "lab/measurement/error_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "lab/algorithm_names.h"
#include "lab/measurement/portable_math.h"

namespace lab {
namespace {

// Half the smallest subnormal float: the absolute error of a rounding to
// float that lands below the normal range.
constexpr double kFloatUnderflow = 0x1p-150;
// The sums below are formed in double: at most 4n roundings of positive
// terms, well inside this relative margin for n ≤ 19.
constexpr double kSumMargin = 1.0 + 0x1p-40;
// The reference's 128-bit working error, relative to the largest control
// coordinate (58 roundings at 2^-128, rounded up).
constexpr double kReferenceWorking = 0x1p-120;
// The length and the differences the measurement takes: three more roundings.
constexpr double kMeasureMargin = 1.0 + 0x1p-50;

struct Sums {
    double x;
    double y;
    double norm;
};

// Σ|x(i)|·B(i,n)(t), Σ|y(i)|·B(i,n)(t) and Σ‖b(i)‖·B(i,n)(t), by de Casteljau
// on the magnitudes (positive terms only, so each rounds relatively).
Sums MagnitudeSums(const PointList& points, double t) {
    std::vector<Sums> level;
    for (const Point2& p : points) {
        const double x = std::fabs(static_cast<double>(p.x));
        const double y = std::fabs(static_cast<double>(p.y));
        level.push_back({x, y, Hypot(x, y)});
    }
    for (std::size_t size = level.size(); size > 1; --size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            level[i] = {(1.0 - t) * level[i].x + t * level[i + 1].x, (1.0 - t) * level[i].y + t * level[i + 1].y,
                        (1.0 - t) * level[i].norm + t * level[i + 1].norm};
        }
    }
    return {level[0].x * kSumMargin, level[0].y * kSumMargin, level[0].norm * kSumMargin};
}

// (1 + u)^m − 1 for a rounding u taken m times, rounded up: m·u / (1 − m·u).
double Gamma(double m, double u) { return m * u / (1.0 - m * u); }

// (1 + a)(1 + b) − 1.
double Compose(double a, double b) { return a + b + a * b; }

double Binomial(std::size_t n, std::size_t k) {
    double value = 1.0;
    for (std::size_t i = 1; i <= k; ++i) value = value * static_cast<double>(n - k + i) / static_cast<double>(i);
    return std::round(value);
}

// NLI: n levels of Blend, each rounding 1 − t, one product and the sum in
// double and the sum to float: 3n double roundings and n float roundings on
// every path from a control point to the result; an underflow adds at most
// kFloatUnderflow a level, carried on by weights that sum to about one.
struct Coefficients {
    double relative;
    double absoluteX;
    double absoluteY;
};

Coefficients NliCoefficients(std::size_t n) {
    const double relative = Compose(Gamma(3.0 * static_cast<double>(n), kDoubleRounding),
                                    Gamma(static_cast<double>(n), kFloatRounding));
    const double absolute = 2.0 * static_cast<double>(n) * kFloatUnderflow;
    return {relative, absolute, absolute};
}

// BB-Form: 1 − t rounded in double and to float (α), raised to the power k
// ≤ n; each pow rounded to float; the weight's product in double and to
// float; then n + 1 sums, each rounded in double and to float.
Coefficients BBFormCoefficients(const PointList& points) {
    const std::size_t n = points.size() - 1;
    const double alpha = Compose(kDoubleRounding, kFloatRounding);
    const double weight = Compose(Compose(Gamma(static_cast<double>(n), alpha), Gamma(2.0, kPowError)),
                                  Compose(Gamma(3.0, kFloatRounding), kDoubleRounding));
    const double sums =
        Compose(Gamma(static_cast<double>(n + 1), kDoubleRounding), Gamma(static_cast<double>(n + 1), kFloatRounding));
    // Underflow: in each power (scaled by the binomial), in the weight, in each sum.
    double absoluteX = static_cast<double>(n + 1);
    double absoluteY = static_cast<double>(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        const double scale = 2.0 * Binomial(n, i) + 1.0;
        absoluteX += std::fabs(static_cast<double>(points[i].x)) * scale;
        absoluteY += std::fabs(static_cast<double>(points[i].y)) * scale;
    }
    return {Compose(weight, sums), 2.0 * absoluteX * kFloatUnderflow, 2.0 * absoluteY * kFloatUnderflow};
}

// Σ x(i)·B(i,n)(t) in double by de Casteljau, and the same for y.
struct CurvePoint {
    double x;
    double y;
};
CurvePoint DoubleCurvePoint(const PointList& controlPoints, double u) {
    std::vector<double> x, y;
    for (const Point2& p : controlPoints) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    for (std::size_t size = x.size(); size > 1; --size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            x[i] = (1.0 - u) * x[i] + u * x[i + 1];
            y[i] = (1.0 - u) * y[i] + u * y[i + 1];
        }
    }
    return {x[0], y[0]};
}

// Compensated de Casteljau in float: u·|x(t)| + 2γ(3n, u)²·Σ|x(i)|B(i,n)(t)
// (Jiang, Li, Cheng and Su 2010), |x(t)| taken from the double evaluation
// with its own error bound added; each of the n levels' error-free
// transformations and correction terms may underflow, at most 2^-150 each of
// some sixteen operations, carried on by weights that sum to about one.
double CompensatedErrorBound(std::size_t n, double value, double sum) {
    const double gamma = Gamma(3.0 * static_cast<double>(n), kFloatRounding);
    const double size = std::fabs(value) + Gamma(2.0 * static_cast<double>(n), kDoubleRounding) * sum;
    return kFloatRounding * size + 2.0 * gamma * gamma * sum + 32.0 * static_cast<double>(n) * kFloatUnderflow;
}

// The Volk–Schumaker scheme in float: every term of the sum meets at most
// 6n + 2 roundings (docs/lab/lab_evaluators.md); underflow in each of its
// some 3n + 2 operations, times 2^20 where the coordinates were scaled down.
double VolkSchumakerErrorBound(const PointList& controlPoints, double sum, bool xCoordinate) {
    const std::size_t n = controlPoints.size() - 1;
    double largest = 0.0;
    for (const Point2& p : controlPoints) largest = std::max(largest, std::fabs(static_cast<double>(xCoordinate ? p.x : p.y)));
    const double unscale = largest > 0x1p100 ? 0x1p20 : 1.0;
    return Gamma(6.0 * static_cast<double>(n) + 2.0, kFloatRounding) * sum +
           (6.0 * static_cast<double>(n) + 4.0) * kFloatUnderflow * unscale;
}

}  // namespace

double EvalErrorBoundPx(CurveAlgorithm algorithm, const PointList& controlPoints, float t) {
    if (controlPoints.size() < 2) throw std::invalid_argument("an error bound needs at least two control points");
    if (algorithm == kCompensated || algorithm == kVolkSchumaker) {
        const Sums sums = MagnitudeSums(controlPoints, static_cast<double>(t));
        if (algorithm == kVolkSchumaker) {
            return WithReferenceRoundingPx(controlPoints, t, VolkSchumakerErrorBound(controlPoints, sums.x, true),
                                           VolkSchumakerErrorBound(controlPoints, sums.y, false));
        }
        const CurvePoint p = DoubleCurvePoint(controlPoints, static_cast<double>(t));
        const std::size_t n = controlPoints.size() - 1;
        return WithReferenceRoundingPx(controlPoints, t, CompensatedErrorBound(n, p.x, sums.x),
                                       CompensatedErrorBound(n, p.y, sums.y));
    }
    Coefficients c{};
    if (algorithm == NLI) {
        c = NliCoefficients(controlPoints.size() - 1);
    } else if (algorithm == BBForm) {
        c = BBFormCoefficients(controlPoints);
    } else {
        throw std::invalid_argument("an error bound is derived for the evaluating algorithms only");
    }
    const Sums sums = MagnitudeSums(controlPoints, static_cast<double>(t));
    // The reference's rounding to double: half a double ulp of the true
    // coordinate, which the magnitude sum bounds, and the 128-bit rounding
    // below it, within a further double rounding.
    const double relative = c.relative + 2.0 * kDoubleRounding;
    double largestX = 0.0;
    double largestY = 0.0;
    for (const Point2& p : controlPoints) {
        largestX = std::max(largestX, std::fabs(static_cast<double>(p.x)));
        largestY = std::max(largestY, std::fabs(static_cast<double>(p.y)));
    }
    const double ex = relative * sums.x + c.absoluteX + kReferenceWorking * largestX;
    const double ey = relative * sums.y + c.absoluteY + kReferenceWorking * largestY;
    return std::sqrt(ex * ex + ey * ey) * kMeasureMargin;
}

double WithReferenceRoundingPx(const PointList& controlPoints, double t, double errorX, double errorY) {
    const Sums sums = MagnitudeSums(controlPoints, t);
    double largestX = 0.0;
    double largestY = 0.0;
    for (const Point2& p : controlPoints) {
        largestX = std::max(largestX, std::fabs(static_cast<double>(p.x)));
        largestY = std::max(largestY, std::fabs(static_cast<double>(p.y)));
    }
    const double ex = errorX + 2.0 * kDoubleRounding * sums.x + kReferenceWorking * largestX;
    const double ey = errorY + 2.0 * kDoubleRounding * sums.y + kReferenceWorking * largestY;
    return std::sqrt(ex * ex + ey * ey) * kMeasureMargin;
}

double ConditionNumber(const PointList& controlPoints, float t) {
    if (controlPoints.empty()) throw std::invalid_argument("a condition number needs control points");
    const double u = static_cast<double>(t);
    const auto [x, y] = DoubleCurvePoint(controlPoints, u);
    const double norm = Hypot(x, y);
    const double sum = MagnitudeSums(controlPoints, u).norm / kSumMargin;
    return norm > 0.0 ? sum / norm : std::numeric_limits<double>::infinity();
}

CoordinateScale MagnitudeScale(const PointList& controlPoints, double t) {
    const Sums sums = MagnitudeSums(controlPoints, t);
    return {sums.x / kSumMargin, sums.y / kSumMargin};
}

CoordinateScale CoordinateConditionNumbers(const PointList& controlPoints, float t) {
    const double u = static_cast<double>(t);
    const auto [x, y] = DoubleCurvePoint(controlPoints, u);
    const CoordinateScale scale = MagnitudeScale(controlPoints, u);
    const auto ratio = [](double sum, double value) {
        return value != 0.0 ? sum / std::fabs(value) : std::numeric_limits<double>::infinity();
    };
    return {ratio(scale.x, x), ratio(scale.y, y)};
}

}  // namespace lab
