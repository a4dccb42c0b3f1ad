// compare: a table per algorithm and detail level against the true curve.
#include <iostream>

#include "curves/curve_limits.h"
#include "lab/algorithm_names.h"
#include "lab/input/follow.h"
#include "lab/input/input_options.h"
#include "lab/measurement/measure.h"
#include "lab/measurement/measure_options.h"
#include "lab/option_values.h"
#include "lab/progress.h"
#include "lab/measurement/report.h"
#include "lab/subcommand.h"

namespace lab {
namespace {

// Measures each chosen algorithm at each chosen level and writes one report per set of points. Its
// fields are filled by the command line parser through references taken in the constructor, so the
// object must not move between construction and parsing.
class Compare : public Subcommand {
public:
    explicit Compare(CLI::App& command) {
        AddInputOptions(command, input_, false);
        command.add_option("--detail", detail_, "detail level 1 to 9, a range (1-9) or a list (default 9)");
        AddMeasureOptions(command, measure_);
        AddFollowOption(command, follow_);
        command.footer(
            "The true curve is de Casteljau's construction in 128-bit binary floating point,\n"
            "from the exact float control points and parameters: its error is below the\n"
            "double rounding of its result, far below a float ulp.\n"
            "hausdorff_max_px: Hausdorff distance between the drawn polyline and the true curve,\n"
            "enclosed by branch and bound (the curve subdivided, the polyline bisected, what is\n"
            "not sampled bounded); hausdorff_accuracy_px: the enclosure's half-width, at most\n"
            "1e-6 of the distance or 1e-9 px (more only where the double roundings leave more\n"
            "open, as with coordinates near 2^127). subdivision_bound_px: for midpoint subdivision,\n"
            "the bound on that distance known before drawing, floor(n/2) ceil(n/2) / (2n) times the\n"
            "largest second difference times 4^-L after L splits, with the midpoints' roundings.\n"
            "mean_deviation_px: mean distance from the curve\n"
            "to the polyline over 2049 evenly spaced parameters (weighted by the parameter, not\n"
            "by arc length). eval_error_max_px/_ulp: the curve points against the true point at\n"
            "the same float parameter (ulps of each coordinate's scale sum(|x(i)| B(i,n)(t)),\n"
            "which the bound uses); for midpoint subdivision the ends of its 2^L pieces, at\n"
            "k / 2^L. eval_error_bound_px: for NLI and BB-Form, an a priori bound on that error\n"
            "from the float and double roundings the code does; running_error_bound_px: an a\n"
            "posteriori bound from the roundings this evaluation committed (the program's points\n"
            "recomputed to the bit beside it), never below the error and at most the a priori\n"
            "bound; condition_number: the largest\n"
            "sum(|b(i)| B(i,n)(t)) / |p(t)| at the samples, which the bound scales with (null\n"
            "where the curve passes through the origin); condition_number_x/_y: the same for\n"
            "each coordinate, sum(|x(i)| B(i,n)(t)) / |x(t)| (null where it is 0 at a sample).\n"
            "blends (midpoints included), multiplications, pow_calls, splits: the work of one\n"
            "recompute.\n"
            "time_us_median: median over --runs recomputes.");
    }

    // Levels and format are parsed once, before any input is loaded, so that a mistake in either
    // is reported without reading points or measuring.
    void Run() override {
        const std::vector<int> details = ParseDetails(detail_);
        const ReportFormat format = ParseReportFormat(measure_.format);
        // Both paths share this callback: FollowReports calls it with points and a format of its
        // own choosing, the single run calls it once with the parsed format. It holds details by
        // reference, which is sound because each call happens before Run returns.
        const auto report = [&](const PointList& points, ReportFormat as) { Report(points, details, as); };
        if (follow_) return FollowReports(input_, format, report);
        // Without following, only the first loaded input is reported.
        report(LoadInputs(input_).front().points, format);
    }

private:
    // Builds a fresh Measurer for the points it is given, so nothing measured for one set carries
    // over to the next when following.
    void Report(const PointList& points, const std::vector<int>& details, ReportFormat format) const {
        const Measurer measurer(points);
        std::vector<Measurement> results;
        const std::vector<CurveAlgorithm> algorithms = measure_.Algorithms();
        // The total has to match the number of Step calls in the loops below: three algorithms at
        // levels 1-9 make 27 steps.
        Progress progress("compare", static_cast<int>(algorithms.size() * details.size()));
        for (CurveAlgorithm algorithm : algorithms) {
            // With levels inside algorithms, the rows come out grouped by algorithm, and within
            // each group in the order ParseDetails gave the levels.
            for (int detail : details) {
                progress.Step(std::string(AlgorithmName(algorithm)) + " detail " + std::to_string(detail));
                results.push_back(measurer.Measure(algorithm, detail, measure_.runs));
            }
        }
        // Written only once all the measurements are in, so a failure part way leaves no truncated
        // table or JSON document. The flush then passes the whole report on, which matters to a
        // program reading a followed stream.
        WriteReport(std::cout, format, points, results);
        std::cout.flush();
    }

    InputOptions input_;
    // Kept as text because the option also takes ranges and lists; ParseDetails turns it into
    // levels. The default comes from the constant, so it moves with the highest level.
    std::string detail_ = std::to_string(kMaxCurveDetail);
    MeasureOptions measure_;
    bool follow_ = false;
};

}  // namespace

// The returned pair has split ownership: the app keeps the command, while the caller receives the
// Compare object and must keep it alive until parsing and Run are over, since the options write
// into its fields.
AddedSubcommand AddCompare(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "compare",
        "a table per algorithm and detail level: curve points, distance from the true curve, evaluation error, work "
        "and time");
    return {command, std::make_unique<Compare>(*command)};
}

}  // namespace lab
