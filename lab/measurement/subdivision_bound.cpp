#include "lab/measurement/subdivision_bound.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "curves/curve_limits.h"
#include "lab/measurement/error_bound.h"
#include "lab/measurement/portable_math.h"

namespace lab {
namespace {

// Half the smallest subnormal float: what a midpoint's store may be off by
// below the normal range.
constexpr double kFloatUnderflow = 0x1p-150;
// The bound's own few double roundings.
constexpr double kBoundMargin = 1.0 + 0x1p-40;

}  // namespace

double PolygonDistanceConstant(std::size_t degree) {
    if (degree == 0) throw std::invalid_argument("a distance constant needs a degree of at least one");
    const double low = static_cast<double>(degree / 2);
    const double high = static_cast<double>((degree + 1) / 2);
    return low * high / (2.0 * static_cast<double>(degree));
}

double LargestSecondDifference(const PointList& controlPoints) {
    double largest = 0.0;
    for (std::size_t i = 0; i + 2 < controlPoints.size(); ++i) {
        const Point2& a = controlPoints[i];
        const Point2& b = controlPoints[i + 1];
        const Point2& c = controlPoints[i + 2];
        const double dx = static_cast<double>(c.x) - 2.0 * static_cast<double>(b.x) + static_cast<double>(a.x);
        const double dy = static_cast<double>(c.y) - 2.0 * static_cast<double>(b.y) + static_cast<double>(a.y);
        largest = std::max(largest, Hypot(dx, dy));
    }
    return largest;
}

double SubdivisionBoundPx(const PointList& controlPoints, int detail) {
    if (controlPoints.size() < 2) throw std::invalid_argument("a subdivision bound needs at least two control points");
    const std::size_t degree = controlPoints.size() - 1;
    const int level = ClampedCurveDetail(detail);
    const int splits = level == 1 ? 0 : level;
    const double classical =
        PolygonDistanceConstant(degree) * LargestSecondDifference(controlPoints) * std::ldexp(1.0, -2 * splits);
    // Each split passes a point through at most n midpoints, each an average
    // of its inputs (their errors averaged) plus its own rounding: the sum in
    // double and the store to float, of a value no larger than the largest
    // control coordinate.
    double largestX = 0.0;
    double largestY = 0.0;
    for (const Point2& p : controlPoints) {
        largestX = std::max(largestX, std::fabs(static_cast<double>(p.x)));
        largestY = std::max(largestY, std::fabs(static_cast<double>(p.y)));
    }
    const double roundings = static_cast<double>(splits) * static_cast<double>(degree);
    const double ex = roundings * ((kFloatRounding + kDoubleRounding) * largestX + kFloatUnderflow);
    const double ey = roundings * ((kFloatRounding + kDoubleRounding) * largestY + kFloatUnderflow);
    return (classical + Hypot(ex, ey)) * kBoundMargin;
}

}  // namespace lab
