// What the program prints, built from the curve library: the lines of
// start-up and shutdown, and the listings of keys P and D. The tests of the
// program compare its standard output with these, whichever way they run it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "curves/math_manager.h"

// The lines that start-up prints before the first pass, and shutdown after the last.
std::string StartupOutput();
std::string ShutdownOutput();

// The first pass prints the (empty) display points without being asked.
inline const char* const kFirstPassLine = "Number of display points: 0\n";

// The detail level the program starts with.
constexpr int kStartDetail = 9;

// Runs `body` and returns what it printed on the standard output.
std::string Printed(const std::function<void()>& body);

// What the curve library prints for `points` under `algorithm` at `detail`,
// with shells on: the control-point line (key P) and the display-point listing (key D).
std::string ControlPointListing(const PointList& points);
std::string DisplayPointListing(const PointList& points, CurveAlgorithm algorithm, int detail);

// A model of the curve library after Recompute with shells on, for drawing expectations.
std::unique_ptr<Math_Manager> ReferenceModel(const PointList& points, CurveAlgorithm algorithm, int detail,
                                             float t = 0.5f);
