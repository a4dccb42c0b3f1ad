/*
 * Turns control points and render options into a Scene that the SVG and PNG writers can draw.
 * BuildScene runs one curve model once for each chosen algorithm and copies its points, and for
 * NLI its shells, into the scene.
 */
#include "lab/drawing/scene.h"

#include <cmath>

#include "lab/algorithm_names.h"
#include "lab/measurement/curve_model.h"

namespace lab {

Colour OverlayColour(CurveAlgorithm algorithm) {
    switch (algorithm) {
    case NLI: return kCurveColour;
    case BBForm: return {0.1f, 0.7f, 0.2f};
    default: return {0.1f, 0.6f, 0.9f};
    }
}

// Rounds to the nearest step, so 0.6 becomes 153. The channel must lie in 0 to 1, as the cast to
// eight bits would wrap a larger result.
std::uint8_t ColourChannel(float c) { return static_cast<std::uint8_t>(std::lround(c * 255.0f)); }

int OverlayWidth(CurveAlgorithm algorithm) {
    switch (algorithm) {
    case NLI: return 5;
    case BBForm: return 3;
    default: return 1;
    }
}

Scene BuildScene(const PointList& controlPoints, const RenderOptions& options) {
    Scene scene;
    scene.controlPoints = controlPoints;
    auto model = QuietModel(controlPoints);
    const std::vector<CurveAlgorithm> algorithms = options.all
                                                       ? std::vector<CurveAlgorithm>{NLI, BBForm, MidpointSubdivision}
                                                       : std::vector<CurveAlgorithm>{options.algorithm};
    for (CurveAlgorithm algorithm : algorithms) {
        // The model is shared by the rounds, so its settings go in before Recompute and its
        // results are copied out before the next round.
        model->showShells = options.shellsT.has_value() && algorithm == NLI;
        model->t = options.shellsT.value_or(0.5f);
        model->Recompute(algorithm, options.detail);
        if (algorithm == NLI) scene.shells = model->shells;
        // A single curve needs no telling apart: it stays one pixel wide and gets no legend entry.
        if (!options.all) {
            scene.curves.push_back({algorithm, model->displayPoints, kCurveColour, 1, std::nullopt});
            continue;
        }
        const int width = OverlayWidth(algorithm);
        scene.curves.push_back({algorithm, model->displayPoints, OverlayColour(algorithm), width, std::nullopt});
        scene.legend.push_back(
            {OverlayColour(algorithm), width, std::string(AlgorithmTitle(algorithm)) + ", " + std::to_string(width) + " px wide"});
    }
    return scene;
}

}  // namespace lab
