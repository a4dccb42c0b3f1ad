#include "lab/measurement/lab_evaluators.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "curves/curve_limits.h"
#include "lab/algorithm_names.h"
#include "lab/measurement/sample_parameters.h"

namespace lab {
namespace {

// a + b = sum + error exactly (Knuth's TwoSum, six float operations).
struct Pair {
    float value;
    float error;
};
Pair TwoSum(float a, float b) {
    const float sum = a + b;
    const float bb = sum - a;
    return {sum, (a - (sum - bb)) + (b - bb)};
}

// a · b = product + error exactly (unless it underflows): the product of two
// floats is exact in double, and what its float rounding leaves out is a
// float.
Pair TwoProduct(float a, float b) {
    const float product = a * b;
    return {product, static_cast<float>(static_cast<double>(a) * static_cast<double>(b) - static_cast<double>(product))};
}

// One coordinate of compensated de Casteljau.
float CompensatedCoordinate(std::vector<float> value, float t) {
    const Pair r = TwoSum(1.0f, -t);  // 1 − t = r.value + r.error
    std::vector<float> error(value.size(), 0.0f);
    for (std::size_t size = value.size(); size > 1; --size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            const Pair s = TwoProduct(r.value, value[i]);
            const Pair v = TwoProduct(t, value[i + 1]);
            const Pair sum = TwoSum(s.value, v.value);
            const float weightError = r.error * value[i];
            error[i] = s.error + v.error + sum.error + weightError + r.value * error[i] + t * error[i + 1];
            value[i] = sum.value;
        }
    }
    return value[0] + error[0];
}

// Coordinates beyond 2^100 are scaled by 2^-20 (exactly) before Horner's rule,
// whose binomially scaled sums would pass the float range.
constexpr float kLargeCoordinate = 0x1p100f;
constexpr float kScaleDown = 0x1p-20f;

float VolkSchumakerCoordinate(const std::vector<float>& coordinates, float t) {
    const std::size_t n = coordinates.size() - 1;
    float largest = 0.0f;
    for (float c : coordinates) largest = std::fmax(largest, std::fabs(c));
    const float scale = largest > kLargeCoordinate ? kScaleDown : 1.0f;
    std::vector<float> coefficient(n + 1);
    double binomial = 1.0;
    for (std::size_t i = 0; i <= n; ++i) {
        coefficient[i] = static_cast<float>(binomial) * (coordinates[i] * scale);
        binomial = binomial * static_cast<double>(n - i) / static_cast<double>(i + 1);
    }
    const float r = 1.0f - t;
    float q = 0.0f;
    float power = 1.0f;
    if (t <= 0.5f) {
        const float s = t / r;
        q = coefficient[n];
        for (std::size_t i = n; i-- > 0;) q = q * s + coefficient[i];
        for (std::size_t i = 0; i < n; ++i) power = i == 0 ? r : power * r;
    } else {
        const float s = r / t;
        q = coefficient[0];
        for (std::size_t i = 1; i <= n; ++i) q = q * s + coefficient[i];
        for (std::size_t i = 0; i < n; ++i) power = i == 0 ? t : power * t;
    }
    return (q * power) / scale;
}

std::vector<float> Xs(const PointList& points) {
    std::vector<float> x;
    for (const Point2& p : points) x.push_back(p.x);
    return x;
}

std::vector<float> Ys(const PointList& points) {
    std::vector<float> y;
    for (const Point2& p : points) y.push_back(p.y);
    return y;
}

}  // namespace

Point2 CompensatedDeCasteljauPoint(const PointList& controlPoints, float t) {
    if (controlPoints.empty()) throw std::invalid_argument("a curve point needs control points");
    return {CompensatedCoordinate(Xs(controlPoints), t), CompensatedCoordinate(Ys(controlPoints), t)};
}

Point2 VolkSchumakerPoint(const PointList& controlPoints, float t) {
    if (controlPoints.empty()) throw std::invalid_argument("a curve point needs control points");
    return {VolkSchumakerCoordinate(Xs(controlPoints), t), VolkSchumakerCoordinate(Ys(controlPoints), t)};
}

Point2 LabPoint(CurveAlgorithm algorithm, const PointList& controlPoints, float t) {
    if (algorithm == kCompensated) return CompensatedDeCasteljauPoint(controlPoints, t);
    if (algorithm == kVolkSchumaker) return VolkSchumakerPoint(controlPoints, t);
    throw std::invalid_argument("not one of the lab's own algorithms");
}

PointList LabCurve(CurveAlgorithm algorithm, const PointList& controlPoints, int detail) {
    PointList curve;
    for (float t : SampleParameters(algorithm, ClampedCurveDetail(detail))) curve.push_back(LabPoint(algorithm, controlPoints, t));
    curve.push_back(controlPoints.back());
    return curve;
}

CurveWork LabWork(CurveAlgorithm algorithm, std::size_t controlPoints, std::size_t curvePoints) {
    CurveWork work;
    const std::uint64_t n = controlPoints - 1;
    const std::uint64_t samples = curvePoints > 0 ? curvePoints - 1 : 0;
    // Per coordinate: compensated de Casteljau does n(n + 1)/2 steps of two
    // error-free products (two multiplications each) and four more; the
    // Volk–Schumaker scheme n + 1 coefficients, n Horner steps, n − 1 powers,
    // one product and a division by the scale.
    const std::uint64_t perCoordinate = algorithm == kCompensated ? n * (n + 1) / 2 * 7 : (n + 1) + n + (n - 1) + 1;
    work.multiplications = samples * 2 * perCoordinate;
    return work;
}

}  // namespace lab
