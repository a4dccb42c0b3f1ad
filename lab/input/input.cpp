#include "lab/input/input.h"

#include "curves/curve_limits.h"

namespace lab {

PointList CurvePoints(const std::vector<pointfile::FilePoint>& points, const std::string& source) {
    if (points.size() < kMinCurvePoints) {
        throw PointFileError(pointfile::Quoted(source, 200) + ":" + std::to_string(points.back().line) +
                             ": expected at least " + std::to_string(kMinCurvePoints) + " points, got " +
                             std::to_string(points.size()));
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
