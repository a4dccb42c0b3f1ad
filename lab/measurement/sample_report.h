// The samples subcommand's rows as an aligned table, CSV or JSON. The JSON is
// {"points": [[x, y], …], "algorithm", "detail", "samples": [{"t", "x", "y",
// "exact_x", "exact_y", "error_px", "error_ulp", "condition_x", "condition_y",
// "bound_px", "running_bound_px"}, …]}; the CSV has those columns.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "curves/point.h"
#include "lab/measurement/measure.h"
#include "lab/measurement/report.h"

namespace lab {

const std::vector<std::string>& SampleColumns();

// `detail` is none where the parameters were chosen (--t).
void WriteSamples(std::ostream& out, ReportFormat format, const PointList& points, CurveAlgorithm algorithm,
                  std::optional<int> detail, const std::vector<SampleFigures>& rows);

}  // namespace lab
