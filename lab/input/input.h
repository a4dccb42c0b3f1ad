// Control points for the lab: a control-point file (pointfile/) of at least
// the three points that make a curve.
#pragma once

#include <string>
#include <vector>

#include "curves/point.h"
#include "pointfile/point_file.h"

namespace lab {


using pointfile::PointFileError;
using pointfile::PointFormat;

// `points` as a curve's control points; throws PointFileError for fewer than three.
PointList CurvePoints(const std::vector<pointfile::FilePoint>& points, const std::string& source);

// The points of `text`; `source` names it in errors.
PointList ParsePoints(const std::string& text, const std::string& source, PointFormat format);

// The file at `path`, or standard input for "-".
PointList ReadPoints(const std::string& path, PointFormat format);

}  // namespace lab
