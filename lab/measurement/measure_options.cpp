/*
 * Binds the command-line options of the reporting subcommands to a MeasureOptions and translates
 * the chosen algorithm names.
 */
#include "lab/measurement/measure_options.h"

#include "lab/algorithm_names.h"

namespace lab {

// Keeps the order given and any repeats.
std::vector<CurveAlgorithm> MeasureOptions::Algorithms() const {
    std::vector<CurveAlgorithm> chosen;
    for (const std::string& name : algorithms) chosen.push_back(ParseAlgorithm(name));
    return chosen;
}

// CLI11 writes through references when it parses, so `options` must outlive the parsing.
// Algorithms named by the user replace the default three.
void AddMeasureOptions(CLI::App& command, MeasureOptions& options) {
    command.add_option("--algorithm", options.algorithms,
                       "nli, bb, midpoint (repeatable; default all three); the lab's own, not the program's: "
                       "compensated (compensated de Casteljau) and vs (Volk-Schumaker)")
        ->check(OneOf({"nli", "bb", "midpoint", "compensated", "vs"}));
    command.add_option("--format", options.format, "table (default), csv or json")
        ->check(OneOf({"table", "csv", "json"}));
    command.add_option("--runs", options.runs, "timed runs of each recompute; the median is shown (default 15)")
        ->check(WholeNumber(1, 100000));
}

}  // namespace lab
