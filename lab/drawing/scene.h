// What a render shows, computed by the program's own curve model: the
// control polygon, its markers, one curve (or the three overlaid) and, for
// nested linear interpolation, the shells at a parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// A curve line `width` pixels wide (odd; the program's lines are one pixel);
// in an error map, a segment with its distance from the true curve. A chart's
// lines that are no algorithm's name their own layer ("axes").
struct SceneCurve {
    CurveAlgorithm algorithm;
    PointList points;
    Colour colour;
    int width = 1;
    std::optional<double> distancePx;
    const char* layer = nullptr;
};

// A line of the legend: a stroke of the colour and width (none at width 0),
// then the text.
struct LegendEntry {
    Colour colour;
    int width;
    std::string text;
};

// Where the legend's lines lie in a frame, from the top: its first baseline
// and the step between lines.
constexpr int kLegendTop = 22;
constexpr int kLegendLineHeight = 18;

struct Scene {
    PointList controlPoints;
    std::vector<PointList> shells;
    std::vector<SceneCurve> curves;
    std::vector<LegendEntry> legend;
    std::string title;  // at the bottom left, when there is one
};

// The colour of each algorithm's curve when the three are overlaid; a single
// curve has the program's curve colour.
Colour OverlayColour(CurveAlgorithm algorithm);

// A colour channel as an 8-bit frame buffer stores it.
std::uint8_t ColourChannel(float c);

// The width of each algorithm's curve when the three are overlaid: the
// widest drawn first, so where they coincide each shows as a band around the
// next (NLI 5 pixels, BB-Form 3, midpoint subdivision 1).
int OverlayWidth(CurveAlgorithm algorithm);

Scene BuildScene(const PointList& controlPoints, const RenderOptions& options);

}  // namespace lab
