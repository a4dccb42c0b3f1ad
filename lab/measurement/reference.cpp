/*
 * Evaluates a curve by repeated blending in wide floating point, rounding to double only at the
 * end; Dense calls At for each evenly spaced parameter.
 */
#include "lab/measurement/reference.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cstdint>

namespace lab {
namespace {

// Binary digits, no expression templates: every operation rounds once, to
// nearest, as the error bound in reference.h counts them.
using Wide = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<kReferenceBits, boost::multiprecision::digit_base_2, void, std::int32_t>,
    boost::multiprecision::et_off>;

}  // namespace

Reference::Reference(const PointList& controlPoints) : controlPoints_(controlPoints) {}

// Needs at least one control point, as xs[0] is read at the end.
ExactPoint Reference::At(double t) const {
    const std::size_t n = controlPoints_.size();
    std::vector<Wide> xs, ys;
    xs.reserve(n);
    ys.reserve(n);
    for (const Point2& p : controlPoints_) {
        xs.emplace_back(p.x);
        ys.emplace_back(p.y);
    }
    const Wide u = t;
    const Wide oneMinusU = Wide(1) - u;
    for (std::size_t size = n; size > 1; --size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            // Blending in place works because i ascends: xs[i + 1] still holds the previous
            // level's value.
            xs[i] = xs[i] * oneMinusU + xs[i + 1] * u;
            ys[i] = ys[i] * oneMinusU + ys[i + 1] * u;
        }
    }
    return {static_cast<double>(xs[0]), static_cast<double>(ys[0])};
}

// Needs a count of 2 or more. For 2049 the step is 1/2048, exact in double, and the last parameter
// is exactly 1.
std::vector<ExactPoint> Reference::Dense(int count) const {
    std::vector<ExactPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        points.push_back(At(static_cast<double>(k) / static_cast<double>(count - 1)));
    }
    return points;
}

}  // namespace lab
