// compare: a table per algorithm and detail level against the true curve.
#include <iostream>

#include "lab/algorithm_names.h"
#include "lab/input_options.h"
#include "lab/measure.h"
#include "lab/option_values.h"
#include "lab/progress.h"
#include "lab/report.h"
#include "lab/subcommand.h"

namespace lab {
namespace {

// The options are bound to the members by reference, so the object has to stay at one address from
// construction until Run; AddCompare keeps it on the heap for this.
class Compare : public Subcommand {
public:
    explicit Compare(CLI::App& command) {
        AddInputOptions(command, input_, false);
        command.add_option("--detail", detail_, "detail level 1 to 9, a range (1-9) or a list (default 9)");
        // ParseAlgorithm also knows "compensated" and "vs", but the check here keeps the lab's own
        // evaluators out of the comparison.
        command.add_option("--algorithm", algorithms_, "nli, bb, midpoint (repeatable; default all three)")
            ->check(OneOf({"nli", "bb", "midpoint"}));
        command.add_option("--format", format_, "table (default), csv or json")->check(OneOf({"table", "csv", "json"}));
        command.add_option("--runs", runs_, "timed runs of each recompute; the median is shown (default 15)")
            ->check(WholeNumber(1, 100000));
        command.footer(
            "The true curve is de Casteljau's construction in 128-bit binary floating point,\n"
            "from the exact float control points and parameters: its error is below the\n"
            "double rounding of its result, far below a float ulp.\n"
            "hausdorff_max_px: Hausdorff distance between the drawn polyline and the true curve\n"
            "(2049 curve samples, exact point-to-segment distances; the polyline's side sampled\n"
            "every half pixel). mean_deviation_px: mean distance from the curve samples to the\n"
            "polyline. eval_error_max_px/_ulp: NLI and BB-Form points against the true point at\n"
            "the same float parameter (ulps of each coordinate's float). blends (midpoints\n"
            "included), multiplications, pow_calls, splits: the work of one recompute.\n"
            "time_us_median: median over --runs recomputes.");
    }

    void Run() override {
        // The level text has no check when it is bound, so a bad --detail is found here, after
        // parsing but before any input is loaded.
        const std::vector<int> details = ParseDetails(detail_);
        // Copies the first input out, since the container LoadInputs returns is gone at the end of
        // this statement.
        const NamedPoints input = LoadInputs(input_).front();
        const Measurer measurer(input.points);
        std::vector<Measurement> results;
        // One step per pair: three algorithms over levels 1-9 make 27. An algorithm named twice is
        // measured and counted twice.
        Progress progress("compare", static_cast<int>(algorithms_.size() * details.size()));
        for (const std::string& name : algorithms_) {
            for (int detail : details) {
                progress.Step(name + " detail " + std::to_string(detail));
                results.push_back(measurer.Measure(ParseAlgorithm(name), detail, runs_));
            }
        }
        // Written after the last measurement, so one that throws leaves no partial table behind.
        WriteReport(std::cout, ParseReportFormat(format_), input.points, results);
        // Forces buffered output out now, so that a failed write shows in the stream state
        // RunCommandLine tests after Run.
        std::cout.flush();
    }

private:
    InputOptions input_;
    std::string detail_ = std::to_string(kMaxDetail);
    // Names given with --algorithm replace these defaults instead of adding to them.
    std::vector<std::string> algorithms_{"nli", "bb", "midpoint"};
    std::string format_ = "table";
    int runs_ = kDefaultRuns;
};

}  // namespace

AddedSubcommand AddCompare(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "compare",
        "a table per algorithm and detail level: curve points, distance from the true curve, evaluation error, work "
        "and time");
    // The command belongs to app and the work object to the returned value, so app has to outlive
    // the result.
    return {command, std::make_unique<Compare>(*command)};
}

}  // namespace lab
