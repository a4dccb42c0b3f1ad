// samples: one row per curve point of one algorithm and level, or at the
// parameters given: the computed and the true point, the error, the
// condition numbers and both bounds.
#include <iostream>

#include "curves/curve_limits.h"
#include "lab/algorithm_names.h"
#include "lab/input/input_options.h"
#include "lab/measurement/measure.h"
#include "lab/measurement/sample_report.h"
#include "lab/option_values.h"
#include "lab/subcommand.h"

namespace lab {
namespace {

// Writes the rows either for the curve points of a level or for parameters the user lists. The two
// paths differ in where the points come from and in the detail passed on; the writer is the same.
class Samples : public Subcommand {
public:
    explicit Samples(CLI::App& command) {
        AddInputOptions(command, input_, false);
        command.add_option("--algorithm", algorithm_,
                           "nli (default), bb or midpoint; the lab's own (not the program's): compensated or vs")
            ->check(OneOf({"nli", "bb", "midpoint", "compensated", "vs"}));
        command.add_option("--detail", detail_, "detail level 1 to 9 (default 9)")
            ->check(WholeNumber(kMinCurveDetail, kMaxCurveDetail));
        command.add_option("--t", parameters_,
                           "these parameters instead of the level's: numbers 0 to 1, comma-separated, each rounded "
                           "to a float (not for midpoint)");
        command.add_option("--format", format_, "table (default), csv or json")->check(OneOf({"table", "csv", "json"}));
        command.footer(
            "One row per curve point: its parameter t, the computed point (the program's own,\n"
            "bit for bit) and the true point, the error in pixels and in float ulps of each\n"
            "coordinate's scale sum(|x(i)| B(i,n)(t)) (the larger of the two), the condition\n"
            "number of each coordinate, the a priori bound and the running bound (bound_px,\n"
            "running_bound_px, NLI and BB-Form). The largest of each column over a level's rows\n"
            "are compare's figures for that level, to the bit. Midpoint subdivision's curve points\n"
            "are the ends of its pieces, at k / 2^L. With --t the detail is null in the JSON.");
    }

    // One Reference, built from the same points as the computed samples, supplies the true points
    // on both paths, so each error compares like with like.
    void Run() override {
        const CurveAlgorithm algorithm = ParseAlgorithm(algorithm_);
        const ReportFormat format = ParseReportFormat(format_);
        const PointList points = LoadInputs(input_).front().points;
        const Reference reference(points);
        // No text means --t was not given, and the level decides the samples.
        if (parameters_.empty()) {
            WriteSamples(std::cout, format, points, algorithm, detail_, LevelSamples(algorithm, detail_, points, reference));
        } else {
            // Midpoint subdivision passes the option's list of names because it is valid with
            // --detail. It is turned away only here, before PointAt is asked for a point it has no
            // way to evaluate.
            if (algorithm == MidpointSubdivision) {
                throw CLI::ValidationError("--t", "midpoint subdivision has curve points only at k / 2^L; --t is for "
                                                  "the evaluating algorithms");
            }
            std::vector<PointOnCurve> chosen;
            for (float t : ParseParameters(parameters_)) {
                // The float used for the computed point is widened to double unchanged and stored
                // beside it. The true point is then taken at that very value: for 0.1, at the
                // nearest float and not at the decimal, so rounding of the parameter doesn't count
                // as error.
                chosen.push_back({PointAt(algorithm, points, t), static_cast<double>(t)});
            }
            // An empty detail marks rows that belong to no level.
            WriteSamples(std::cout, format, points, algorithm, std::nullopt,
                         SampleRows(algorithm, points, chosen, reference));
        }
        std::cout.flush();
    }

private:
    InputOptions input_;
    std::string algorithm_ = "nli";
    int detail_ = kMaxCurveDetail;
    // Text, because the option takes a comma-separated list; ParseParameters splits it in Run.
    std::string parameters_;
    std::string format_ = "table";
};

}  // namespace

// The caller must keep the returned object for as long as the command may be parsed, because the
// options write straight into its fields.
AddedSubcommand AddSamples(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "samples", "each curve point of one algorithm and level: the error, condition numbers and bounds, per sample");
    return {command, std::make_unique<Samples>(*command)};
}

}  // namespace lab
