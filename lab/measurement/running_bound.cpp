#include "lab/measurement/running_bound.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "lab/measurement/error_bound.h"
#include "lab/measurement/reference.h"

namespace lab {
namespace {

// The bound's own sums and products are formed in double: at most a few
// hundred roundings of non-negative terms, far inside this relative margin.
constexpr double kBoundMargin = 1.0 + 0x1p-40;

// The float store of a double and its exact error: z − s is a double (z and s
// agree in their leading bits, Sterbenz's lemma, below the normal range too),
// so |z − s| is what this store cost.
struct Stored {
    float value;
    double error;
};
Stored Store(double s) {
    // Through a volatile: inlined into a blend, GCC's optimiser (12, -O2)
    // took z − s for 0, and the store's cost was lost.
    volatile float stored = static_cast<float>(s);
    const float z = stored;
    return {z, std::fabs(static_cast<double>(z) - s)};
}

// One coordinate of Blend (curves/blend.h) and what it cost: wb·b + wa·a
// with wa = 1 − wb in double. The products of two floats are exact unless
// wa is inexact (t below 2^-29); each double operation is allowed half an
// ulp of the value it formed (doubles do not underflow here: the smallest
// product is 2^-298), the weight's own error carried through |a|.
struct Blended {
    float value;
    double local;
};
Blended BlendCoordinate(float a, float b, float u) {
    const double wb = static_cast<double>(u);
    const double wa = 1.0 - wb;
    const double pb = wb * static_cast<double>(b);
    const double pa = wa * static_cast<double>(a);
    const double sum = pb + pa;
    const Stored z = Store(sum);
    const double doubles = kDoubleRounding * (std::fabs(pb) + 2.0 * std::fabs(pa) + std::fabs(sum));
    return {z.value, z.error + doubles * (1.0 + 0x1p-50)};
}

using Wide = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<kReferenceBits, boost::multiprecision::digit_base_2, void, std::int32_t>,
    boost::multiprecision::et_off>;

// |stored − base^k| for a float power as BB-Form stores it: base^k formed in
// 128 bits (k ≤ 19 products, each 2^-128 relative), so the bound is the
// same in every build, whatever the C library's pow gave before its store.
double PowerStoreError(float stored, float base, std::size_t k) {
    Wide power = 1;
    for (std::size_t j = 0; j < k; ++j) power *= Wide(base);
    const Wide difference = abs(Wide(stored) - power);
    return static_cast<double>(difference) * (1.0 + 0x1p-50) + 0x1p-120 * static_cast<double>(power) * 2.0;
}

double Binomial(std::size_t n, std::size_t k) {
    std::int64_t value = 1;
    for (std::size_t i = 1; i <= k; ++i) value = value * static_cast<std::int64_t>(n - k + i) / static_cast<std::int64_t>(i);
    return static_cast<double>(value);
}

}  // namespace

RunningPoint NliRunning(const PointList& controlPoints, float t) {
    if (controlPoints.empty()) throw std::invalid_argument("a curve point needs control points");
    struct Level {
        Point2 point;
        double errorX;
        double errorY;
    };
    std::vector<Level> level;
    for (const Point2& p : controlPoints) level.push_back({p, 0.0, 0.0});
    const double wb = static_cast<double>(t);
    const double wa = 1.0 - wb;
    // NLIPoint(first, last) blends NLIPoint(first, last − 1) and
    // NLIPoint(first + 1, last): row by row, the same blends.
    for (std::size_t size = level.size(); size > 1; --size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            const Level& a = level[i];
            const Level& b = level[i + 1];
            const Blended x = BlendCoordinate(a.point.x, b.point.x, t);
            const Blended y = BlendCoordinate(a.point.y, b.point.y, t);
            // The inputs' errors reach the blend through its weights.
            level[i] = {{x.value, y.value}, wa * a.errorX + wb * b.errorX + x.local, wa * a.errorY + wb * b.errorY + y.local};
        }
    }
    return {level[0].point, level[0].errorX * kBoundMargin, level[0].errorY * kBoundMargin};
}

RunningPoint BBFormRunning(const PointList& controlPoints, float t) {
    if (controlPoints.empty()) throw std::invalid_argument("a curve point needs control points");
    const std::size_t n = controlPoints.size() - 1;
    const double td = static_cast<double>(t);
    float x = 0.0f;
    float y = 0.0f;
    double errorX = 0.0;
    double errorY = 0.0;
    for (std::size_t i = 0; i <= n; ++i) {
        const std::size_t k = n - i;
        // u = (1 − t)(1 + ρ): the double subtraction, then the float store
        // (exact at t = 1, where 1 − t is 0).
        const double oneMinus = 1.0 - td;
        const Stored u = Store(oneMinus);
        const double rho =
            oneMinus > 0.0 ? (u.error + kDoubleRounding * oneMinus) / oneMinus * kBoundMargin : 0.0;
        // a ≈ (1 − t)^k: the store's distance from u^k, and u's error taken
        // to the k-th power, (1 + ρ)^k − 1 ≤ kρ / (1 − kρ), of (1 − t)^k (k
        // products in double, 2^-48 covers their roundings).
        const double kd = static_cast<double>(k);
        const float a = static_cast<float>(std::pow(static_cast<double>(u.value), kd));
        double trueA = 1.0;
        for (std::size_t j = 0; j < k; ++j) trueA *= oneMinus;
        const double errorA =
            PowerStoreError(a, u.value, k) + kd * rho / (1.0 - kd * rho) * trueA * (1.0 + 0x1p-48);
        const double c = static_cast<double>(a) * Binomial(n, i);
        // b ≈ t^i.
        const float b = static_cast<float>(std::pow(td, static_cast<double>(i)));
        const double errorB = PowerStoreError(b, t, i);
        // w ≈ B(i, n)(t): the product rounds in double, then to float.
        const double product = static_cast<double>(b) * c;
        const Stored w = Store(product);
        const double binomial = Binomial(n, i);
        const double errorW = w.error + kDoubleRounding * std::fabs(product) +
                              binomial * (static_cast<double>(b) * errorA + (static_cast<double>(a) + errorA) * errorB);
        // The sums: the product of two floats is exact, the sum rounds in
        // double and to float.
        const auto add = [&](float coordinate, float& total, double& error) {
            const double sum = static_cast<double>(coordinate) * static_cast<double>(w.value) + static_cast<double>(total);
            const Stored s = Store(sum);
            error += std::fabs(static_cast<double>(coordinate)) * errorW + s.error + kDoubleRounding * std::fabs(sum);
            total = s.value;
        };
        add(controlPoints[i].x, x, errorX);
        add(controlPoints[i].y, y, errorY);
    }
    return {{x, y}, errorX * kBoundMargin, errorY * kBoundMargin};
}

RunningPoint Running(CurveAlgorithm algorithm, const PointList& controlPoints, float t) {
    if (algorithm == NLI) return NliRunning(controlPoints, t);
    if (algorithm == BBForm) return BBFormRunning(controlPoints, t);
    throw std::invalid_argument("a running bound is computed for NLI and the Bernstein-Bezier form only");
}

}  // namespace lab
