// Error and time of detail levels 1 to 9 for the three algorithms, over one
// or more control polygons: the measurements as CSV and as an SVG chart, the
// worst Hausdorff distance and the median time against the detail level, the
// curve points or the time.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "curves/point.h"
#include "lab/measurement/measure.h"

namespace lab {

struct SweepInput {
    std::string name;
    PointList points;
};

struct SweepRow {
    std::string input;
    Measurement measurement;
};


std::vector<SweepRow> RunSweep(const std::vector<SweepInput>& inputs, int runs);

// Columns "input" and then those of compare's CSV.
void WriteSweepCsv(std::ostream& out, const std::vector<SweepRow>& rows);

// What the chart's horizontal axis shows: the detail level (the error and
// the time against it), the curve points (the same, log-log) or the time (the
// error against it, log-log).
enum class SweepX { Detail, Points, Time };

SweepX ParseSweepX(const std::string& name);

void WriteSweepChart(std::ostream& out, const std::vector<SweepRow>& rows, SweepX x);

}  // namespace lab
