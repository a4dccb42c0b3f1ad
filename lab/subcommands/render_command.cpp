// render: the curve as the program draws it, to PNG or SVG.
#include <optional>

#include "curves/curve_limits.h"
#include "lab/algorithm_names.h"
#include "lab/drawing/accuracy_chart.h"
#include "lab/drawing/error_map.h"
#include "lab/output/file_output.h"
#include "lab/input/input_options.h"
#include "lab/option_values.h"
#include "lab/drawing/png_render.h"
#include "lab/drawing/scene.h"
#include "lab/subcommand.h"
#include "lab/drawing/svg_render.h"

namespace lab {
namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the ending. For "a.png" and ".png" the comparison starts at 5 - 4 = 1. Case counts, so
// "a.PNG" does not match.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Turns the options into a list of panels, by one of three builders, and then hands the list to
// the SVG or the PNG writer. The writers know nothing of which builder ran, so a new kind of
// picture only has to produce scenes.
class Render : public Subcommand {
public:
    explicit Render(CLI::App& command) {
        AddInputOptions(command, input_, false);
        command.add_option("-o,--output", output_, "FILE.png (the program's pixels) or FILE.svg")->required();
        // The option itself is kept because algorithm_ holds "nli" both by default and when the
        // user typed it, and the accuracy chart has to tell the two apart.
        algorithmOption_ = command.add_option("--algorithm", algorithm_,
                                              "nli (default), bb or midpoint; with --accuracy also the lab's own "
                                              "compensated or vs")
                               ->check(OneOf({"nli", "bb", "midpoint", "compensated", "vs"}));
        command.add_option("--detail", detail_, "detail level 1 to 9 (default 9)")
            ->check(WholeNumber(kMinCurveDetail, kMaxCurveDetail));
        // Kept for the same purpose: shellsT_ has a value even when no shells were asked for.
        shells_ = command.add_option("--shells", shellsT_, "draw the shells at parameter T (NLI)")
                      ->check(NumberWithin(0.0, 1.0));
        command.add_flag("--all", all_,
                         "the three curves overlaid in distinct colours and widths, with a legend; with "
                         "--error-map, three panels side by side");
        command.add_flag("--error-map", errorMap_,
                         "the curve coloured segment by segment by its distance from the true curve");
        command.add_flag("--accuracy", accuracy_,
                         "relative error against condition number, log-log, a mark per sample of the level for NLI, "
                         "BB-Form and the lab's compensated and vs (or the --algorithm given)");
        command.footer(
            "PNG (Linux only): the program's window, OpenGL context and drawing code on the\n"
            "headless backend, so the pixels are those of the program's window (640 x 480).\n"
            "SVG: the same layers, colours and order as vectors. With --all the curves are red\n"
            "(NLI, 5 px wide), green (BB-Form, 3 px) and blue (Midpoint Subdivision, 1 px), the\n"
            "widest drawn first, so that where they coincide each shows around the next; the\n"
            "legend is in the top-left corner (in the PNG, in the layer's bitmap font).\n"
            "--error-map: each segment of the drawn polyline coloured by the largest distance of\n"
            "its points (every half pixel) from the true curve, on a logarithmic scale from blue\n"
            "(the smallest decade) to red (the largest), its legend in pixels; with --all the\n"
            "three algorithms side by side (1920 x 480) on one scale. In the SVG each segment\n"
            "carries its distance as data-distance-px.\n"
            "--accuracy: the papers' chart, each sample's relative error |p^ - p| / |p| against its\n"
            "condition number sum(|b(i)| B(i,n)(t)) / |p(t)|, log-log, a cross per sample and\n"
            "algorithm, with the line u times the condition number (u = 2^-24) and, for\n"
            "compensated de Casteljau, its bound u + 2 gamma(3n)^2 times it; the ranges are\n"
            "in words beneath.\n" +
            PngNote());
    }

    // Combinations of options that the parser's single-option checks can't judge are rejected
    // here, before any panel is built or file written.
    void Run() override {
        RenderOptions options;
        options.algorithm = ParseAlgorithm(algorithm_);
        options.detail = detail_;
        // An option tests true when it was given. Otherwise shellsT stays empty and BuildScene
        // draws no shells.
        if (*shells_) options.shellsT = shellsT_;
        options.all = all_;
        // Checked before the input is loaded, so a wrong file name costs no reading. It also
        // leaves just two endings for the choice of writer below.
        if (!EndsWith(output_, ".png") && !EndsWith(output_, ".svg")) {
            throw CLI::ValidationError("--output",
                                       "expected a file name ending in .png or .svg, got '" + output_ + "'");
        }
        const PointList points = LoadInputs(input_).front().points;
        // Such an algorithm is accepted by the option's list of names, so this test is what keeps
        // it out of BuildScene and BuildErrorMap.
        if (IsLabAlgorithm(options.algorithm) && !accuracy_) {
            throw CLI::ValidationError("--algorithm", "the lab's own algorithms are drawn only in the --accuracy chart");
        }
        std::vector<Scene> panels;
        // Tested first, so the chart takes precedence over an error map when both flags are given.
        if (accuracy_) {
            if (options.algorithm == MidpointSubdivision) {
                throw CLI::ValidationError("--accuracy", "midpoint subdivision evaluates no curve point at a parameter");
            }
            // An algorithm named by the user is charted alone, even if it is nli; without one, all
            // four that evaluate points at a parameter are compared.
            const std::vector<CurveAlgorithm> shown =
                algorithmOption_->count() > 0 ? std::vector<CurveAlgorithm>{options.algorithm}
                                              : std::vector<CurveAlgorithm>{NLI, BBForm, kCompensated, kVolkSchumaker};
            panels.push_back(BuildAccuracyChart(points, shown, detail_));
        } else {
            // BuildErrorMap returns its own list of panels. The plain scene is a single one, so it
            // is wrapped in a list to fit the same writers.
            panels = errorMap_ ? BuildErrorMap(points, options) : std::vector<Scene>{BuildScene(points, options)};
        }
        if (EndsWith(output_, ".svg")) {
            WriteFileAtomically(output_, [&](std::ostream& out) { WriteSvgPanels(out, panels); });
        } else {
            // Reached only for names ending in .png, as the other endings were rejected above.
            RenderPng(panels, output_);
        }
    }

private:
    InputOptions input_;
    std::string output_;
    std::string algorithm_ = "nli";
    int detail_ = kMaxCurveDetail;
    // The default is never drawn: Run reads this only when shells_ says the option was given.
    float shellsT_ = 0.5f;
    // Both option pointers are set in the constructor and belong to the command, so they hold only
    // as long as the app does.
    CLI::Option* shells_ = nullptr;
    bool all_ = false;
    bool errorMap_ = false;
    bool accuracy_ = false;
    CLI::Option* algorithmOption_ = nullptr;
};

}  // namespace

AddedSubcommand AddRender(CLI::App& app) {
    CLI::App* command = app.add_subcommand("render", "the curve as the program draws it, to PNG or SVG");
    return {command, std::make_unique<Render>(*command)};
}

}  // namespace lab
