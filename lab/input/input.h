// Control points for the lab: a control-point file (pointfile/) of at least
// the three points that make a curve.
#pragma once

#include <string>
#include <vector>

#include "curves/point.h"
#include "pointfile/point_file.h"

namespace lab {


// The largest coordinate magnitude taken, 2^127: the curves' arithmetic
// cannot overflow below it (each point is a combination of the control
// points with weights that sum to 1 within a few float roundings, far below
// the factor of 2 left to the float range), nor can the lab's measurements.
constexpr float kLargestCoordinate = 0x1p127f;

using pointfile::PointFileError;
using pointfile::PointFormat;

// `points` as a curve's control points; throws PointFileError for fewer than
// three, or for a coordinate beyond kLargestCoordinate.
PointList CurvePoints(const std::vector<pointfile::FilePoint>& points, const std::string& source);

// The points of `text`; `source` names it in errors.
PointList ParsePoints(const std::string& text, const std::string& source, PointFormat format);

// The file at `path`, or standard input for "-".
PointList ReadPoints(const std::string& path, PointFormat format);

}  // namespace lab
