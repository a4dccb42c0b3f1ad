// What a render shows, computed by the program's own curve model: the
// control polygon, its markers, one curve (or the three overlaid) and, for
// nested linear interpolation, the shells at a parameter.
#pragma once

#include <optional>
#include <vector>

#include "curves/curve_limits.h"
#include "curves/point.h"
#include "render/draw.h"

namespace lab {

struct RenderOptions {
    CurveAlgorithm algorithm = NLI;
    int detail = kMaxCurveDetail;
    std::optional<float> shellsT;  // shells drawn at this t, with nested linear interpolation
    bool all = false;              // the three curves overlaid
};

struct SceneCurve {
    CurveAlgorithm algorithm;
    PointList points;
    Colour colour;
};

struct Scene {
    PointList controlPoints;
    std::vector<PointList> shells;
    std::vector<SceneCurve> curves;
    bool legend = false;
};

// The colour of each algorithm's curve when the three are overlaid; a single
// curve has the program's curve colour.
Colour OverlayColour(CurveAlgorithm algorithm);

Scene BuildScene(const PointList& controlPoints, const RenderOptions& options);

}  // namespace lab
