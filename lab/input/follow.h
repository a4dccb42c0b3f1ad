// --follow: a subcommand's work done on every P listing of INPUT as it
// arrives, so that `ondrel | ondrel-lab SUBCOMMAND --follow -` answers each
// press of P while the window is open.
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

#include "curves/point.h"
#include "lab/input/input_options.h"
#include "lab/measurement/report.h"

namespace lab {

void AddFollowOption(CLI::App& command, bool& follow);

// Calls `work` with the points of each listing as soon as its line is read.
// A listing that draws no curve (fewer than three points, or one the reader
// refuses) gets its one-line refusal on standard error, and the reading
// goes on. Throws CLI::ValidationError when the options cannot follow
// (--preset, an input format other than listing or auto), and
// pointfile::PointFileError at the end when a listing was refused or none
// arrived, and for a line past its limit.
void FollowListings(const InputOptions& input, const std::function<void(const PointList& points)>& work);

// FollowListings for a subcommand's report: `report` writes the points' report
// in the format it is given and flushes it. JSON comes one document a line;
// tables and CSV follow one another with a blank line between them.
void FollowReports(const InputOptions& input, ReportFormat format,
                   const std::function<void(const PointList& points, ReportFormat format)>& report);

}  // namespace lab
