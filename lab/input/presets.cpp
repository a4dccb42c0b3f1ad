/*
 * Supplies the named control polygons, some written out as literals and some computed. Presets()
 * gives the names and descriptions to offer, and PresetPoints finds the points by comparing the
 * name, so a new preset needs an entry in both. The seed affects only "random".
 */
#include "lab/input/presets.h"

#include <cmath>
#include <random>
#include <stdexcept>

namespace lab {
namespace {

constexpr int kRandomPointCount = 10;

// 20 points inside a 6-pixel square, on eighths of a pixel.
PointList Cluster() {
    PointList points;
    for (int k = 0; k < 20; ++k) {
        const double x = 320.0 + 3.0 * std::sin(k * 2.4);
        const double y = 240.0 + 3.0 * std::cos(k * 1.7);
        // Eighths are exact in float at this size, and the rounding absorbs tiny differences in
        // sin and cos. For k = 1, y is about 239.613 and becomes 239.625.
        points.push_back(
            {static_cast<float>(std::round(x * 8.0) / 8.0), static_cast<float>(std::round(y * 8.0) / 8.0)});
    }
    return points;
}

// 20 points jumping across the whole window.
PointList Spread() {
    PointList points;
    for (int k = 0; k < 20; ++k) {
        // Each step turns the angle by 2.2 radians, about 126 degrees, so neighbouring points land
        // far apart on an ellipse. x stays within 30 to 610 and y within 30 to 450; k = 0 gives
        // (610, 302).
        const double x = 320.0 + 290.0 * std::cos(k * 2.2);
        const double y = 240.0 + 210.0 * std::sin(k * 2.2 + 0.3);
        points.push_back({static_cast<float>(std::round(x)), static_cast<float>(std::round(y))});
    }
    return points;
}

// Whole pixels in the window's inner area, from the raw engine output so
// that the same seed gives the same points with every standard library.
PointList Random(std::uint32_t seed) {
    std::mt19937 engine(seed);
    PointList points;
    for (int k = 0; k < kRandomPointCount; ++k) {
        // The remainder is 0 to 600, so x runs from 20 to 620, and y below from 20 to 460. Each
        // point uses two draws, x first; another order or an extra draw would change the points of
        // every seed.
        const float x = static_cast<float>(20 + engine() % 601);
        const float y = static_cast<float>(20 + engine() % 441);
        points.push_back({x, y});
    }
    return points;
}

}  // namespace

const std::vector<Preset>& Presets() {
    static const std::vector<Preset> presets{
        {"line", "three points on a straight line, evenly spaced"},
        {"fold", "four collinear points whose polygon folds back on itself"},
        {"cusp", "a cubic with a cusp at t = 1/2"},
        {"loop", "a cubic that crosses itself"},
        {"cluster", "20 points within a few pixels"},
        {"spread", "20 points spread over the window"},
        {"coincident", "five points, the end points doubled"},
        {"random", "10 points at random whole pixels (see --seed)"},
    };
    return presets;
}

PointList PresetPoints(const std::string& name, std::uint32_t seed) {
    if (name == "line") return {{80, 400}, {320, 240}, {560, 80}};
    // All four lie on one line of slope -3/4, while x goes 120, 520, 220, 480 and so turns back
    // twice.
    if (name == "fold") return {{120, 400}, {520, 100}, {220, 325}, {480, 130}};
    // A cubic's derivative at 1/2 is 3/4 of (P3 + P2 - P1 - P0); here that is 640 - 640 in x and
    // 500 - 500 in y, so the curve stops there and forms the cusp.
    if (name == "cusp") return {{120, 400}, {520, 100}, {120, 100}, {520, 400}};
    if (name == "loop") return {{170, 400}, {620, 100}, {20, 100}, {470, 400}};
    if (name == "cluster") return Cluster();
    if (name == "spread") return Spread();
    if (name == "coincident") return {{120, 380}, {120, 380}, {320, 100}, {520, 380}, {520, 380}};
    if (name == "random") return Random(seed);
    // "all" would end here too: LoadInputs expands it into single names before calling.
    throw std::invalid_argument("unknown preset '" + name + "'");
}

}  // namespace lab
