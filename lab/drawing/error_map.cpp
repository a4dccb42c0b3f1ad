#include "lab/drawing/error_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lab/algorithm_names.h"
#include "lab/measurement/certified_distance.h"

namespace lab {
namespace {

constexpr double kLowestDecade = -9.0;
// The scale spans at most this many decades below its top: a degenerate
// segment (a sample just short of 1, a hair from the last point) would
// otherwise stretch it over many decades that nothing else takes.
constexpr double kMostDecades = 4.0;
constexpr int kLegendSwatchWidth = 5;
// Segments drawn wider than the program's lines, so their colours show.
constexpr int kSegmentWidth = 3;

std::string DecadeLabel(double px) {
    char text[32];
    std::snprintf(text, sizeof text, "%g px", px);
    return text;
}

}  // namespace

ColourScale FitColourScale(const std::vector<double>& distancesPx) {
    double low = INFINITY;
    double high = 0.0;
    for (double d : distancesPx) {
        if (d > 0.0) low = std::min(low, d);
        high = std::max(high, d);
    }
    if (!(high > 0.0)) return {std::pow(10.0, kLowestDecade), std::pow(10.0, kLowestDecade + 1.0)};
    const double highDecade = std::max(kLowestDecade + 1.0, std::ceil(std::log10(high)));
    const double lowDecade =
        std::min(highDecade - 1.0, std::max({kLowestDecade, highDecade - kMostDecades, std::floor(std::log10(low))}));
    return {std::pow(10.0, lowDecade), std::pow(10.0, highDecade)};
}

Colour ScaleColour(const ColourScale& scale, double distancePx) {
    const double v = std::max(distancePx, scale.lowPx);
    const double f =
        std::clamp((std::log10(v) - std::log10(scale.lowPx)) / (std::log10(scale.highPx) - std::log10(scale.lowPx)),
                   0.0, 1.0);
    // Hue from 240 degrees (blue) down to 0 (red), full saturation and value.
    const double hue = (1.0 - f) * 4.0;  // in sixths of the circle
    const int sector = std::min(3, static_cast<int>(hue));
    const float rise = static_cast<float>(hue - sector);
    switch (sector) {
    case 0: return {1.0f, rise, 0.0f};         // red to yellow
    case 1: return {1.0f - rise, 1.0f, 0.0f};  // yellow to green
    case 2: return {0.0f, 1.0f, rise};         // green to cyan
    default: return {0.0f, 1.0f - rise, 1.0f}; // cyan to blue
    }
}

std::vector<Scene> BuildErrorMap(const PointList& controlPoints, const RenderOptions& options) {
    const CertifiedDistance distance(controlPoints);
    RenderOptions each = options;
    each.all = false;
    const std::vector<CurveAlgorithm> algorithms = options.all
                                                       ? std::vector<CurveAlgorithm>{NLI, BBForm, MidpointSubdivision}
                                                       : std::vector<CurveAlgorithm>{options.algorithm};
    std::vector<Scene> scenes;
    std::vector<std::vector<double>> distances;
    std::vector<double> all;
    for (CurveAlgorithm algorithm : algorithms) {
        each.algorithm = algorithm;
        scenes.push_back(BuildScene(controlPoints, each));
        distances.emplace_back();
        for (const DistanceEnclosure& d : distance.SegmentDistances(scenes.back().curves.front().points)) {
            distances.back().push_back(d.MiddlePx());
        }
        all.insert(all.end(), distances.back().begin(), distances.back().end());
    }
    const ColourScale scale = FitColourScale(all);
    for (std::size_t k = 0; k < scenes.size(); ++k) {
        Scene& scene = scenes[k];
        const PointList points = scene.curves.front().points;
        scene.curves.clear();
        for (std::size_t i = 0; i < distances[k].size(); ++i) {
            const double d = distances[k][i];
            scene.curves.push_back({algorithms[k], {points[i], points[i + 1]}, ScaleColour(scale, d), kSegmentWidth, d});
        }
        scene.title = std::string(AlgorithmTitle(algorithms[k])) + ", detail " + std::to_string(options.detail);
    }
    Scene& first = scenes.front();
    first.legend.push_back({kMarkerColour, 0, "distance from the true curve"});
    for (double px = scale.highPx; px >= scale.lowPx * 0.999; px /= 10.0) {
        const bool bottom = px < scale.lowPx * 1.001;
        first.legend.push_back(
            {ScaleColour(scale, px), kLegendSwatchWidth, DecadeLabel(px) + (bottom ? " and less" : "")});
    }
    return scenes;
}

}  // namespace lab
