// The options of the subcommands that measure and report: which algorithms,
// the report's format and the timed runs of each recompute.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "curves/point.h"
#include "lab/option_values.h"

namespace lab {

struct MeasureOptions {
    std::vector<std::string> algorithms{"nli", "bb", "midpoint"};
    std::string format = "table";
    int runs = kDefaultRuns;

    std::vector<CurveAlgorithm> Algorithms() const;
};

void AddMeasureOptions(CLI::App& command, MeasureOptions& options);

}  // namespace lab
