// sweep: error and time against the detail level, as a chart and CSV.
#include <iostream>

#include "lab/output/file_output.h"
#include "lab/input/input_options.h"
#include "lab/option_values.h"
#include "lab/subcommand.h"
#include "lab/measurement/sweep.h"

namespace lab {
namespace {

// Measures all the inputs in one sweep and writes the same rows as a chart, as CSV, or as both.
class Sweep : public Subcommand {
public:
    explicit Sweep(CLI::App& command) {
        // True here, where the single-curve commands pass false: Run goes through all the loaded
        // inputs instead of taking the first.
        AddInputOptions(command, input_, true);
        command.add_option("--svg", svg_, "write the chart to this file");
        command.add_option("--csv", csv_, "write the measurements to this file (standard output without --svg/--csv)");
        command.add_option("--runs", runs_, "timed runs of each recompute (default 15)")->check(WholeNumber(1, 100000));
        command.add_option("--x", x_, "the chart's horizontal axis: detail (default), points or time")
            ->check(OneOf({"detail", "points", "time"}));
        command.footer(
            "The chart's error panel shows the worst Hausdorff distance over the inputs and the time\n"
            "panel the median of their median times, each point one detail level. --x detail: both\n"
            "against the level; an axis is logarithmic when its values span more than two decades.\n"
            "--x points: both against the number of curve points, log-log. --x time: the error\n"
            "against the median time of a recompute, log-log. Against points or time the charts\n"
            "compare fairly: a curve below another reaches the same error for fewer points or less\n"
            "time (midpoint subdivision draws 1,537 points at level 9 where NLI draws 37).\n"
            "A progress line goes to standard error when it is a terminal.");
    }

    void Run() override {
        std::vector<SweepInput> inputs;
        for (NamedPoints& input : LoadInputs(input_)) inputs.push_back({input.name, input.points});
        // Runs once, ahead of the writers, so the chart and the CSV show the same timings and a
        // failed sweep creates neither file.
        const std::vector<SweepRow> rows = RunSweep(inputs, runs_);
        // The axis name is parsed inside the callback, so --x has an effect only when a chart is
        // written.
        if (!svg_.empty()) WriteFileAtomically(svg_, [&](std::ostream& out) { WriteSweepChart(out, rows, ParseSweepX(x_)); });
        if (!csv_.empty()) WriteFileAtomically(csv_, [&](std::ostream& out) { WriteSweepCsv(out, rows); });
        // Standard output gets the CSV only when no file was asked for; with --svg alone no CSV is
        // written.
        if (svg_.empty() && csv_.empty()) WriteSweepCsv(std::cout, rows);
        std::cout.flush();
    }

private:
    InputOptions input_;
    // An empty path here or in csv_ means that output was not requested.
    std::string svg_;
    std::string csv_;
    int runs_ = kDefaultRuns;
    std::string x_ = "detail";
};

}  // namespace

// As with the other commands, the app owns the command and the caller owns the work bound to it.
AddedSubcommand AddSweep(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "sweep", "error and time against detail level 1 to 9 for the three algorithms: an SVG chart and CSV");
    return {command, std::make_unique<Sweep>(*command)};
}

}  // namespace lab
