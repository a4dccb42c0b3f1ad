/*
 * Builds a drawable scene by running one shared curve model once per requested algorithm, copying
 * its points (and, for NLI, its shells) out after each recompute, because the next pass reuses the
 * model.
 */
#include "lab/scene.h"

#include "lab/curve_model.h"

namespace lab {

Colour OverlayColour(CurveAlgorithm algorithm) {
    switch (algorithm) {
    case NLI: return kCurveColour;
    case BBForm: return {0.1f, 0.7f, 0.2f};
    default: return {0.1f, 0.6f, 0.9f};
    }
}

Scene BuildScene(const PointList& controlPoints, const RenderOptions& options) {
    Scene scene;
    scene.controlPoints = controlPoints;
    scene.legend = options.all;
    auto model = QuietModel(controlPoints);
    const std::vector<CurveAlgorithm> algorithms = options.all
                                                       ? std::vector<CurveAlgorithm>{NLI, BBForm, MidpointSubdivision}
                                                       : std::vector<CurveAlgorithm>{options.algorithm};
    for (CurveAlgorithm algorithm : algorithms) {
        // Both shell settings go in before Recompute so that it runs with them. The 0.5 only gives
        // t a value when no shell parameter was asked for.
        model->showShells = options.shellsT.has_value() && algorithm == NLI;
        model->t = options.shellsT.value_or(0.5f);
        model->Recompute(algorithm, options.detail);
        if (algorithm == NLI) scene.shells = model->shells;
        scene.curves.push_back(
            {algorithm, model->displayPoints, options.all ? OverlayColour(algorithm) : kCurveColour});
    }
    return scene;
}

}  // namespace lab
