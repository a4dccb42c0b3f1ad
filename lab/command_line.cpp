#include "lab/command_line.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "curves/curve_limits.h"
#include "lab/algorithm_names.h"
#include "lab/input.h"
#include "lab/presets.h"
#include "lab/scene.h"
#include "lab/svg_render.h"
#include "lab/measure.h"
#include "lab/progress.h"
#include "lab/report.h"
#include "lab/sweep.h"
#if defined(ONDREL_LAB_HAVE_PNG)
#include "lab/png_render.h"
#endif

namespace lab {
namespace {

constexpr int kMinDetail = kMinCurveDetail;
constexpr int kMaxDetail = kMaxCurveDetail;
constexpr int kDefaultRuns = 15;

const char* const kDescription =
    "ondrel-lab: the three curve algorithms of ondrel (nested linear interpolation,\n"
    "the Bernstein-Bezier form, midpoint subdivision) compared in numbers and pictures,\n"
    "with the program's own curve code, bit for bit.\n"
    "\n"
    "Control points come from INPUT (a file, or - for standard input) or --preset:\n"
    "the program's listing (the line P prints, 'P0: (100,380), P1: (250,90), ...';\n"
    "the last one counts), CSV or whitespace-separated x y lines, or JSON\n"
    "([[x, y], ...] or {\"points\": [[x, y], ...]}). 3 to 20 points.\n"
    "Bad input: one line naming the source, the line and what was expected; exit 2.\n"
    "\n"
    "The true curve is de Casteljau's construction in 128-bit binary floating point\n"
    "at the same float parameters: its error is far below a double's rounding.\n"
    "\n"
    "  ondrel | ondrel-lab compare -     (press P in the window, then close it)\n";

std::string PresetHelp() {
    std::string text = "Presets:\n";
    for (const Preset& preset : Presets()) {
        text += "  " + std::string(preset.name) + std::string(12 - std::string(preset.name).size(), ' ') +
                preset.description + "\n";
    }
    return text;
}

std::string BuildNotes() {
    std::string notes;
#if !defined(ONDREL_LAB_HAVE_PNG)
    notes +=
        "This build has no PNG output: rendering a PNG needs the headless backend of ondrel's\n"
        "own Win32 layer and libpng, which only the Linux build has. SVG output works.\n";
#endif
    return notes;
}

// Where the points come from: exactly one of INPUT and --preset.
struct InputOptions {
    std::string path;
    std::string format = "auto";
    std::vector<std::string> presets;
    std::uint32_t seed = 1;
};

void AddInputOptions(CLI::App& command, InputOptions& options, bool manyPresets) {
    command.add_option("INPUT", options.path, "control points: a file, or - for standard input");
    command.add_option("--input-format", options.format, "listing, csv, json or auto (the default)")
        ->check(CLI::IsMember({"auto", "listing", "csv", "json"}));
    auto* preset = command.add_option(
        "--preset", options.presets,
        manyPresets ? "a named control polygon (repeatable, or 'all')" : "a named control polygon instead of INPUT");
    std::vector<std::string> names;
    if (manyPresets) names.push_back("all");
    for (const Preset& p : Presets()) names.push_back(p.name);
    preset->check(CLI::IsMember(names));
    if (!manyPresets) preset->expected(1);
    command.add_option("--seed", options.seed, "seed of the random preset (default 1)");
}

struct NamedPoints {
    std::string name;
    PointList points;
};

std::vector<NamedPoints> LoadInputs(const InputOptions& options) {
    if (!options.path.empty() && !options.presets.empty()) {
        throw CLI::ValidationError("give INPUT or --preset, not both");
    }
    if (options.path.empty() && options.presets.empty()) {
        throw CLI::ValidationError("no control points: give INPUT (a file or -) or --preset NAME");
    }
    std::vector<NamedPoints> inputs;
    if (!options.path.empty()) {
        inputs.push_back({SourceName(options.path), ReadPoints(options.path, ParseInputFormat(options.format))});
        return inputs;
    }
    for (const std::string& name : options.presets) {
        if (name == "all") {
            for (const Preset& p : Presets()) inputs.push_back({p.name, PresetPoints(p.name, options.seed)});
        } else {
            inputs.push_back({name, PresetPoints(name, options.seed)});
        }
    }
    return inputs;
}

// "9", "1-9" or "2,5,7-9".
std::vector<int> ParseDetails(const std::string& text) {
    std::vector<int> details;
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        const std::size_t dash = part.find('-');
        try {
            std::size_t used = 0;
            const int first = std::stoi(part.substr(0, dash), &used);
            int last = first;
            if (dash != std::string::npos) last = std::stoi(part.substr(dash + 1));
            if (first < kMinDetail || last > kMaxDetail || first > last) throw std::out_of_range(part);
            for (int d = first; d <= last; ++d) details.push_back(d);
        } catch (const std::logic_error&) {
            throw CLI::ValidationError("--detail",
                                       "expected a level 1 to 9, a range such as 1-9 or a list, got '" + text + "'");
        }
    }
    if (details.empty()) throw CLI::ValidationError("--detail", "expected a level 1 to 9");
    return details;
}

// Writes through `write` to the file, failing with the file's name.
template <class Write>
void WriteFile(const std::string& path, Write&& write) {
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot be written");
    write(file);
    file.flush();
    if (!file) throw std::runtime_error(path + ": writing failed");
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app(kDescription, "ondrel-lab");
    app.footer(PresetHelp() + BuildNotes());
    app.set_version_flag("--version", std::string("ondrel-lab ") + ONDREL_LAB_VERSION);
    app.require_subcommand(1);

    InputOptions compareInput;
    std::string compareDetail = std::to_string(kMaxDetail);
    std::vector<std::string> compareAlgorithms{"nli", "bb", "midpoint"};
    std::string compareFormat = "table";
    int compareRuns = kDefaultRuns;
    CLI::App* compare =
        app.add_subcommand("compare",
                           "a table per algorithm and detail level: curve points, distance from the true curve, "
                           "evaluation error, work and time");
    AddInputOptions(*compare, compareInput, false);
    compare->add_option("--detail", compareDetail, "detail level 1 to 9, a range (1-9) or a list (default 9)");
    compare->add_option("--algorithm", compareAlgorithms, "nli, bb, midpoint (repeatable; default all three)")
        ->check(CLI::IsMember({"nli", "bb", "midpoint"}));
    compare->add_option("--format", compareFormat, "table (default), csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    compare->add_option("--runs", compareRuns, "timed runs of each recompute; the median is shown (default 15)")
        ->check(CLI::Range(1, 100000));
    compare->footer(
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

    InputOptions renderInput;
    std::string renderOutput;
    std::string renderAlgorithm = "nli";
    int renderDetail = kMaxDetail;
    float shellsT = 0.5f;
    bool renderAll = false;
    CLI::App* render = app.add_subcommand("render", "the curve as the program draws it, to PNG or SVG");
    AddInputOptions(*render, renderInput, false);
    render->add_option("-o,--output", renderOutput, "FILE.png (the program's pixels) or FILE.svg")->required();
    render->add_option("--algorithm", renderAlgorithm, "nli (default), bb or midpoint")
        ->check(CLI::IsMember({"nli", "bb", "midpoint"}));
    render->add_option("--detail", renderDetail, "detail level 1 to 9 (default 9)")
        ->check(CLI::Range(kMinDetail, kMaxDetail));
    CLI::Option* shells =
        render->add_option("--shells", shellsT, "draw the shells at parameter T (NLI)")->check(CLI::Range(0.0f, 1.0f));
    render->add_flag("--all", renderAll, "the three curves overlaid in distinct colours, with a legend (in SVG)");
    render->footer(
        "PNG (Linux only): the program's window, OpenGL context and drawing code on the\n"
        "headless backend, so the pixels are those of the program's window (640 x 480).\n"
        "SVG: the same layers, colours and order as vectors. With --all the curves are red\n"
        "(NLI), green (BB-Form) and blue (Midpoint Subdivision); only the SVG carries the\n"
        "legend's text.\n" +
        BuildNotes());

    InputOptions sweepInput;
    std::string sweepSvg;
    std::string sweepCsv;
    int sweepRuns = kDefaultRuns;
    CLI::App* sweep = app.add_subcommand(
        "sweep", "error and time against detail level 1 to 9 for the three algorithms: an SVG chart and CSV");
    AddInputOptions(*sweep, sweepInput, true);
    sweep->add_option("--svg", sweepSvg, "write the chart to this file");
    sweep->add_option("--csv", sweepCsv, "write the measurements to this file (standard output without --svg/--csv)");
    sweep->add_option("--runs", sweepRuns, "timed runs of each recompute (default 15)")->check(CLI::Range(1, 100000));
    sweep->footer(
        "The chart's error panel shows the worst Hausdorff distance over the inputs and the time\n"
        "panel the median of their median times; an axis is logarithmic when its values span\n"
        "more than two decades. A progress line goes to standard error when it is a terminal.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitBadInput;
    }

    try {
        if (compare->parsed()) {
            const std::vector<int> details = ParseDetails(compareDetail);
            const NamedPoints input = LoadInputs(compareInput).front();
            const Measurer measurer(input.points);
            std::vector<Measurement> results;
            Progress progress("compare", static_cast<int>(compareAlgorithms.size() * details.size()));
            for (const std::string& name : compareAlgorithms) {
                for (int detail : details) {
                    progress.Step(name + " detail " + std::to_string(detail));
                    results.push_back(measurer.Measure(ParseAlgorithm(name), detail, compareRuns));
                }
            }
            WriteReport(std::cout, ParseReportFormat(compareFormat), input.points, results);
            std::cout.flush();
        } else if (render->parsed()) {
            RenderOptions options;
            options.algorithm = ParseAlgorithm(renderAlgorithm);
            options.detail = renderDetail;
            if (*shells) options.shellsT = shellsT;
            options.all = renderAll;
            if (!EndsWith(renderOutput, ".png") && !EndsWith(renderOutput, ".svg")) {
                throw CLI::ValidationError("--output",
                                           "expected a file name ending in .png or .svg, got '" + renderOutput + "'");
            }
            const Scene scene = BuildScene(LoadInputs(renderInput).front().points, options);
            if (EndsWith(renderOutput, ".svg")) {
                WriteFile(renderOutput, [&](std::ostream& out) { WriteSvg(out, scene); });
            } else {
#if defined(ONDREL_LAB_HAVE_PNG)
                WritePng(renderOutput, RenderFrame(scene));
#else
                std::cerr << "ondrel-lab: PNG output needs the Linux build; write an .svg instead\n";
                return kExitFailure;
#endif
            }
        } else if (sweep->parsed()) {
            std::vector<SweepInput> inputs;
            for (NamedPoints& input : LoadInputs(sweepInput)) inputs.push_back({input.name, input.points});
            const std::vector<SweepRow> rows = RunSweep(inputs, sweepRuns);
            if (!sweepSvg.empty()) WriteFile(sweepSvg, [&](std::ostream& out) { WriteSweepChart(out, rows); });
            if (!sweepCsv.empty()) WriteFile(sweepCsv, [&](std::ostream& out) { WriteSweepCsv(out, rows); });
            if (sweepSvg.empty() && sweepCsv.empty()) WriteSweepCsv(std::cout, rows);
            std::cout.flush();
        }
    } catch (const InputError& e) {
        std::cerr << "ondrel-lab: " << e.what() << "\n";
        return kExitBadInput;
    } catch (const CLI::ParseError& e) {
        std::cerr << "ondrel-lab: " << e.what() << "\n";
        return kExitBadInput;
    } catch (const std::exception& e) {
        std::cerr << "ondrel-lab: " << e.what() << "\n";
        return kExitFailure;
    }
    if (!std::cout) {
        std::cerr << "ondrel-lab: writing to standard output failed\n";
        return kExitFailure;
    }
    return 0;
}

}  // namespace lab
