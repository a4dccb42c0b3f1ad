// Error and time against detail level (1 to 9) for the three algorithms,
// over one or more control polygons: the measurements as CSV and as an SVG
// chart of two panels, the worst Hausdorff distance and the median time.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "curves/curve_limits.h"
#include "curves/point.h"
#include "lab/measure.h"

namespace lab {

struct SweepInput {
    std::string name;
    PointList points;
};

struct SweepRow {
    std::string input;
    Measurement measurement;
};

constexpr int kSweepMinDetail = kMinCurveDetail;
constexpr int kSweepMaxDetail = kMaxCurveDetail;

std::vector<SweepRow> RunSweep(const std::vector<SweepInput>& inputs, int runs);

// Columns "input" and then those of compare's CSV.
void WriteSweepCsv(std::ostream& out, const std::vector<SweepRow>& rows);

void WriteSweepChart(std::ostream& out, const std::vector<SweepRow>& rows);

}  // namespace lab
