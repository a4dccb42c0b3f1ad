// Control points for the lab: read from a file or standard input in one of
// the forms the lab accepts, and checked against what the program can hold.
#pragma once

#include <stdexcept>
#include <string>

#include "curves/curve_limits.h"
#include "curves/point.h"

namespace lab {

enum class InputFormat { Auto, Listing, Csv, Json };

// The program holds at most this many control points (its binomial table has
// one row per point); fewer than three draw no curve.
constexpr std::size_t kMinPoints = kMinCurvePoints;
constexpr std::size_t kMaxPoints = kMaxCurvePoints;

// Bad input: what() is one line naming the source, the line and what was
// expected, e.g. "points.csv:4: expected a number, got 'abc'".
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "listing", "csv" (CSV or whitespace-separated), "json" or "auto".
InputFormat ParseInputFormat(const std::string& name);

// Reads the points of `text`; `source` names it in errors ("-" is standard
// input). Auto picks the program's listing when a line holds one, JSON when
// the text opens with [ or {, and x y lines otherwise.
PointList ParsePoints(const std::string& text, const std::string& source, InputFormat format);

// Reads the whole file (or standard input for "-") and parses it.
PointList ReadPoints(const std::string& path, InputFormat format);

// The name errors give a source: "standard input" for "-".
std::string SourceName(const std::string& path);

}  // namespace lab
