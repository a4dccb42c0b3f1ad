/*
 * Runs a subcommand's work on each listing of a followed input and keeps count of the refused
 * ones. FollowListings checks the options, then gives the point-file reader two callbacks: one
 * turns a listing into a curve and passes it to the work, the other takes the listings the reader
 * itself refuses. Both count in one FollowSummary, whose totals decide at the end whether the run
 * fails. FollowReports wraps this for subcommands that print a report.
 */
#include "lab/input/follow.h"

#include <iostream>

#include "lab/input/follow_summary.h"
#include "lab/input/input.h"

namespace lab {

void AddFollowOption(CLI::App& command, bool& follow) {
    command.add_flag("--follow", follow,
                     "read INPUT as it comes (the program's output) and answer each P listing as soon as it "
                     "arrives; with --format json, one JSON document per line");
}

void FollowListings(const InputOptions& input, const std::function<void(const PointList& points)>& work) {
    if (!input.presets.empty()) throw CLI::ValidationError("--follow", "reads INPUT, not --preset");
    if (input.path.empty()) throw CLI::ValidationError("--follow", "needs INPUT (a file or -)");
    // "auto" has to pass because it is the default of InputOptions::format, so it is also what
    // arrives when no format was given.
    if (input.format != "auto" && input.format != "listing") {
        throw CLI::ValidationError("--follow", "reads the program's listings, not --input-format " + input.format);
    }
    const std::string source = pointfile::SourceName(input.path);
    FollowSummary summary(pointfile::Quoted(source, 200));
    const auto refuse = [&](const PointFileError& error) {
        summary.Refusal();
        std::cerr << "ondrel-lab: " << error.what() << std::endl;
    };
    try {
        pointfile::FollowPointFile(
            input.path,
            [&](const std::vector<pointfile::FilePoint>& points) {
                // Counted before the points are checked, so a refused listing is still part of the
                // total: three listings with one refused end as "1 of 3".
                summary.Listing();
                PointList curve;
                try {
                    curve = CurvePoints(points, source);
                } catch (const PointFileError& error) {
                    refuse(error);
                    return;
                }
                work(curve);
            },
            [&](const PointFileError& error) {
                summary.Listing();
                refuse(error);
            });
    } catch (const PointFileError& error) {
        // An input that ends in a fault (a line too long, a read error) ends
        // with the summary too, once listings were read.
        if (summary.listings() == 0) throw;
        // The fault's own message is printed here because the exception thrown next carries only
        // the summary line.
        std::cerr << "ondrel-lab: " << error.what() << std::endl;
        throw PointFileError(summary.Line());
    }
    if (summary.refusals() > 0) throw PointFileError(summary.Line());
}

void FollowReports(const InputOptions& input, ReportFormat format,
                   const std::function<void(const PointList& points, ReportFormat format)>& report) {
    const ReportFormat as = format == ReportFormat::Json ? ReportFormat::JsonLine : format;
    bool first = true;
    FollowListings(input, [&](const PointList& points) {
        // The blank line goes before a report, not after it, so the output neither starts nor ends
        // with one; a refused listing never gets here and leaves no gap.
        if (!first && as != ReportFormat::JsonLine) std::cout << "\n";
        first = false;
        report(points, as);
    });
}

}  // namespace lab
