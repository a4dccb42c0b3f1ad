/*
 * Turns the points of a point file into control points that a curve can be computed from.
 * ParsePoints and ReadPoints leave the reading to pointfile and pass the result through
 * CurvePoints, so text and files are held to the same limits.
 */
#include "lab/input/input.h"

#include "curves/curve_limits.h"

#include <cmath>
#include <cstdio>

namespace lab {

PointList CurvePoints(const std::vector<pointfile::FilePoint>& points, const std::string& source) {
    if (points.size() < kMinCurvePoints) {
        throw PointFileError(pointfile::Quoted(source, 200) + ":" + std::to_string(points.back().line) +
                             ": expected at least " + std::to_string(kMinCurvePoints) + " points, got " +
                             std::to_string(points.size()));
    }
    for (const pointfile::FilePoint& p : points) {
        for (const float value : {p.point.x, p.point.y}) {
            // Written as "in range, go on" so that NaN, which fails every comparison, falls
            // through to the error along with infinity.
            if (std::fabs(value) <= kLargestCoordinate) continue;
            char shown[32];
            // Nine significant digits tell neighbouring floats apart: the first value past the
            // limit shows as 1.70141204e+38, where six digits would print it like the limit
            // itself.
            std::snprintf(shown, sizeof shown, "%.9g", static_cast<double>(value));
            throw PointFileError(pointfile::Quoted(source, 200) + ":" + std::to_string(p.line) +
                                 ": expected a coordinate of magnitude at most 2^127 (1.7e38), where the curve's "
                                 "arithmetic cannot overflow, got " + shown);
        }
    }
    return pointfile::Points(points);
}

PointList ParsePoints(const std::string& text, const std::string& source, PointFormat format) {
    return CurvePoints(pointfile::ReadPointText(text, source, format), source);
}

PointList ReadPoints(const std::string& path, PointFormat format) {
    return CurvePoints(pointfile::ReadPointFile(path, format), pointfile::SourceName(path));
}

}  // namespace lab
