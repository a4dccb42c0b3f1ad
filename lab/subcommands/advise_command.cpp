// advise: which detail level each algorithm needs for a tolerance.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

#include "curves/curve_limits.h"
#include "lab/subcommands/advise.h"
#include "lab/algorithm_names.h"
#include "lab/measurement/certified_distance.h"
#include "lab/input/follow.h"
#include "lab/input/input_options.h"
#include "lab/measurement/measure.h"
#include "lab/measurement/measure_options.h"
#include "lab/option_values.h"
#include "lab/measurement/portable_math.h"
#include "lab/progress.h"
#include "lab/measurement/report.h"
#include "lab/subcommand.h"

namespace lab {

// The second differences are taken in double, so the subtraction adds no float rounding. For
// (0,0), (1,2), (2,0), n is 2 and the one difference is (0,-4), of length 4. With a tolerance of
// 0.25 that gives sqrt(2 * 1 / 8 * 4 / 0.25) = 2 segments. The tolerance is a divisor and must be
// above zero; the command's range check sees to that.
long long WangSegments(const PointList& controlPoints, double tolerancePx) {
    const double n = static_cast<double>(controlPoints.size()) - 1.0;
    double largest = 0.0;
    // Adding to i rather than subtracting from the unsigned size keeps the test right for fewer
    // than three points: the loop is skipped and largest stays 0.
    for (std::size_t i = 0; i + 2 < controlPoints.size(); ++i) {
        const double x = static_cast<double>(controlPoints[i + 2].x) -
                         2.0 * static_cast<double>(controlPoints[i + 1].x) + static_cast<double>(controlPoints[i].x);
        const double y = static_cast<double>(controlPoints[i + 2].y) -
                         2.0 * static_cast<double>(controlPoints[i + 1].y) + static_cast<double>(controlPoints[i].y);
        largest = std::max(largest, Hypot(x, y));
    }
    const double segments = std::ceil(std::sqrt(n * (n - 1.0) / 8.0 * largest / tolerancePx));
    // A straight, evenly spaced polygon gives 0 here. Raising it to 1 also keeps MeasureWang from
    // dividing by zero when it forms k / segments.
    return std::max(1LL, static_cast<long long>(segments));
}

// The segment count is still returned when the measurement is skipped, so a report can show N
// without a distance.
WangFlattening MeasureWang(const PointList& controlPoints, double tolerancePx) {
    const long long segments = WangSegments(controlPoints, tolerancePx);
    if (segments > kMostMeasuredWangSegments) return {segments, std::nullopt};
    std::vector<ExactPoint> flattening;
    std::vector<ExactPoint> work;
    // The end is included, so N segments give N + 1 points. At k = 0 and k = N the blend weights
    // are exactly 0 and 1, which puts the ends on the first and last control points.
    for (long long k = 0; k <= segments; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(segments);
        work.clear();
        // Refilled for each parameter, since the blending below overwrites the points in place.
        for (const Point2& p : controlPoints) work.push_back({p.x, p.y});
        // De Casteljau's triangle in one array: each pass leaves one point fewer, and the last one
        // left is at the front. Going upwards is what allows the overwriting, as work[i + 1] is
        // read before its own turn to change. For x values 0, 1, 4 at t = 0.5, the passes give
        // 0.5, 2.5 and then 1.5.
        for (std::size_t size = work.size(); size > 1; --size) {
            for (std::size_t i = 0; i + 1 < size; ++i) {
                work[i] = {work[i].x * (1.0 - t) + work[i + 1].x * t, work[i].y * (1.0 - t) + work[i + 1].y * t};
            }
        }
        flattening.push_back(work.front());
    }
    return {segments, CertifiedDistance(controlPoints).Hausdorff(flattening).highPx};
}

std::vector<Advice> Advise(const Measurer& measurer, const std::vector<CurveAlgorithm>& algorithms,
                           double tolerancePx, int runs) {
    std::vector<Advice> advice;
    Progress progress("advise", static_cast<int>(algorithms.size()));
    for (CurveAlgorithm algorithm : algorithms) {
        progress.Step(AlgorithmName(algorithm));
        // The loop has no condition of its own; the test on kMaxCurveDetail ends it. Stopping at
        // the first level that passes needs no assumption that the error falls steadily. With
        // upper ends 3, 0.8, 0.2 and a tolerance of 1, level 2 is chosen and level 3 is never
        // measured.
        for (int detail = kMinCurveDetail;; ++detail) {
            const Measurement m = measurer.Measure(algorithm, detail, runs);
            const bool within = m.hausdorffUpperPx <= tolerancePx;
            if (within || detail == kMaxCurveDetail) {
                advice.push_back({algorithm, within ? std::optional<int>(detail) : std::nullopt, m});
                break;
            }
        }
    }
    return advice;
}

namespace {

// The constructor binds the options to the fields by reference, so the object has to stay at one
// address until the command line is parsed. AddAdvise puts it on the heap for that.
class AdviseCommand : public Subcommand {
public:
    explicit AdviseCommand(CLI::App& command) {
        AddInputOptions(command, input_, false);
        command.add_option("--tolerance", tolerance_, "PX: the largest distance from the true curve allowed, in pixels")
            ->required()
            ->check(NumberWithin(1e-6, 1e4));
        AddMeasureOptions(command, measure_);
        AddFollowOption(command, follow_);
        command.footer(
            "For each algorithm, the least detail level 1 to 9 whose drawn polyline is within\n"
            "--tolerance pixels of the true curve (Hausdorff distance, measured as compare\n"
            "does: the upper end of its enclosure, hausdorff_max_px + hausdorff_accuracy_px,\n"
            "is within), with its curve points, work and time; when no level is, detail is\n"
            "none (null in JSON, empty in CSV) and the figures are those of level 9.\n"
            "Beside them, what an adaptive flattening needs for the same tolerance: Wang's\n"
            "formula, N = ceil(sqrt(n(n-1)/8 * max|P(i+2) - 2P(i+1) + P(i)| / PX)) uniform\n"
            "segments for degree n (Goldman, Pyramid Algorithms, 5.6.3), and the measured\n"
            "Hausdorff distance of that flattening (the upper end of its enclosure; null\n"
            "past 16384 segments).\n"
            "JSON: {\"points\", \"tolerance_px\", \"wang_segments\", \"wang_hausdorff_px\",\n"
            "\"advice\": [{\"algorithm\", \"detail\", \"curve_points\", \"hausdorff_max_px\",\n"
            "\"hausdorff_accuracy_px\", \"blends\", \"multiplications\", \"pow_calls\", \"splits\",\n"
            "\"time_us_median\"}]}. CSV: one row per algorithm, those keys, then tolerance_px,\n"
            "wang_segments and wang_hausdorff_px.");
    }

    // The format is parsed before any input is loaded, so a bad name fails first. When following,
    // each report is written in the format handed to the callback, which need not be the one
    // parsed here.
    void Run() override {
        const ReportFormat format = ParseReportFormat(measure_.format);
        if (follow_) return FollowReports(input_, format, [&](const PointList& points, ReportFormat as) {
            Report(points, as);
        });
        Report(LoadInputs(input_).front().points, format);
    }

private:
    // One Measurer serves all the algorithms for these points. Everything, Wang's flattening
    // included, is measured before WriteAdvice starts, so a failed measurement leaves no partial
    // report. The flush lets a reader of a followed stream see each report as it is finished.
    void Report(const PointList& points, ReportFormat format) const {
        const Measurer measurer(points);
        const std::vector<Advice> advice = Advise(measurer, measure_.Algorithms(), tolerance_, measure_.runs);
        WriteAdvice(std::cout, format, points, tolerance_, MeasureWang(points, tolerance_), advice);
        std::cout.flush();
    }

    InputOptions input_;
    double tolerance_ = 0.0;
    MeasureOptions measure_;
    bool follow_ = false;
};

}  // namespace

AddedSubcommand AddAdvise(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "advise", "the least detail level within a tolerance for each algorithm, beside Wang's formula");
    return {command, std::make_unique<AdviseCommand>(*command)};
}

}  // namespace lab
