/*
 * Plots each sample's relative error against its condition number as a Scene of plain line
 * segments. BuildAccuracyChart first gathers the marks of all algorithms, then fits whole decades
 * around them and the float reference line, and only then maps values to pixels, because both axes
 * depend on the full set. Grid, axes, reference lines, crosses and legend all use those two
 * mappings or the decades behind them.
 */
#include "lab/drawing/accuracy_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lab/algorithm_names.h"
#include "lab/measurement/error_bound.h"
#include "lab/measurement/measure.h"
#include "lab/measurement/reference.h"
#include "lab/measurement/portable_math.h"

namespace lab {
namespace {

// The plot's frame in the 640 × 480 scene, below the legend.
constexpr float kLeft = 60.0f;
constexpr float kRight = 620.0f;
constexpr float kTop = 190.0f;
constexpr float kBottom = 460.0f;
// Half the side of a cross: its strokes reach 3 pixels from the sample each way, so a mark on the
// frame's edge sticks out by that much.
constexpr float kMark = 3.0f;
constexpr Colour kGridColour{0.2f, 0.2f, 0.2f};
constexpr Colour kFloatLineColour{0.9f, 0.9f, 0.9f};
constexpr Colour kCompensatedLineColour{0.8f, 0.4f, 0.9f};

// One sample's place on the chart, in plain values; logarithms are taken later, when the decades
// are known.
struct Mark {
    CurveAlgorithm algorithm;
    double condition;
    double relativeError;
};

// Whole decades around [low, high], at least one.
struct Decades {
    int low;
    int high;
    // Position along the axis, 0 at low and 1 at high: with decades -2 to 1, a value of 0.1 gives
    // (-1 + 2) / 3, a third. It is not clamped here, and the value must be positive.
    float Fraction(double value) const {
        return static_cast<float>((std::log10(value) - low) / static_cast<double>(high - low));
    }
};
// Both arguments must be positive. Rounds outward, so 1 to 350 becomes decades 0 to 3; the a + 1
// keeps the ends apart when both values fall on one power of ten, as Fraction divides by their
// difference.
Decades Around(double low, double high) {
    const int a = static_cast<int>(std::floor(std::log10(low)));
    const int b = std::max(a + 1, static_cast<int>(std::ceil(std::log10(high))));
    return {a, b};
}

std::string Power(int exponent) { return "1e" + std::to_string(exponent); }

}  // namespace

Colour AccuracyColour(CurveAlgorithm algorithm) {
    if (algorithm == kCompensated) return kCompensatedLineColour;
    if (algorithm == kVolkSchumaker) return {0.95f, 0.6f, 0.1f};
    return OverlayColour(algorithm);
}

Scene BuildAccuracyChart(const PointList& controlPoints, const std::vector<CurveAlgorithm>& algorithms, int detail) {
    const Reference reference(controlPoints);
    std::vector<Mark> marks;
    for (CurveAlgorithm algorithm : algorithms) {
        for (const SampleFigures& row : LevelSamples(algorithm, detail, controlPoints, reference)) {
            // No condition number exists where the curve passes through the origin, and the
            // relative error would divide by zero there.
            if (!row.condition) continue;
            const double size = Hypot(row.exact.x, row.exact.y);
            marks.push_back({algorithm, *row.condition, row.errorPx / size});
        }
    }
    const double u = kFloatRounding;
    const double gamma = 3.0 * static_cast<double>(controlPoints.size() - 1) * u;
    // The quotient is gamma(3n), with n one less than the number of control points. For four
    // points 3n is 9, gamma about 5.4e-7 and the slope about 5.8e-13.
    const double compensatedSlope = 2.0 * (gamma / (1.0 - gamma)) * (gamma / (1.0 - gamma));
    // Starting ranges that keep the logarithms finite even with no marks: the axes then run from
    // 1e0 to 1e1 across and from 1e-9 to 1e-6 up.
    double conditionLow = 1.0;
    double conditionHigh = 10.0;
    double errorLow = u / 10.0;
    double errorHigh = u;
    for (const Mark& m : marks) {
        conditionLow = std::min(conditionLow, m.condition);
        conditionHigh = std::max(conditionHigh, m.condition);
        // An error of exactly 0 has no logarithm, so it must not lower the range; y places it on
        // the floor.
        if (m.relativeError > 0.0) errorLow = std::min(errorLow, m.relativeError);
        errorHigh = std::max(errorHigh, m.relativeError);
    }
    // Makes room for the u times condition line up to the largest condition, even when all
    // measured errors lie far below it.
    errorHigh = std::max(errorHigh, u * conditionHigh);
    const Decades across = Around(conditionLow, conditionHigh);
    const Decades up = Around(errorLow, errorHigh);
    const auto x = [&](double condition) { return kLeft + (kRight - kLeft) * std::clamp(across.Fraction(condition), 0.0f, 1.0f); };
    const auto y = [&](double error) {
        // Pixels count downward, so a larger error is taken off kBottom: with decades -9 to -6, an
        // error of 1e-8 lies a third up, at 460 - 90 = 370.
        return error > 0.0 ? kBottom - (kBottom - kTop) * std::clamp(up.Fraction(error), 0.0f, 1.0f) : kBottom;
    };

    Scene scene;
    const auto line = [&](const char* layer, Point2 a, Point2 b, Colour colour) {
        // NLI merely fills the algorithm field; the layer name tells these lines from the samples'
        // crosses.
        scene.curves.push_back({NLI, {a, b}, colour, 1, std::nullopt, layer});
    };
    for (int d = across.low; d <= across.high; ++d) {
        const float at = x(std::pow(10.0, d));
        line("grid", {at, kTop}, {at, kBottom}, kGridColour);
    }
    for (int d = up.low; d <= up.high; ++d) {
        const float at = y(std::pow(10.0, d));
        line("grid", {kLeft, at}, {kRight, at}, kGridColour);
    }
    // The axes are the scene's control polygon, their ends its markers: the
    // program's drawing shows curves only over three control points or more.
    scene.controlPoints = {{kLeft, kTop}, {kLeft, kBottom}, {kRight, kBottom}};
    // The reference lines, as polylines through each tenth of a decade.
    const auto referenceLine = [&](const char* layer, Colour colour, double constant, double slope) {
        PointList points;
        // Ten steps a decade, both ends included: three decades give 31 points. Two would not do
        // for the compensated bound, which bends on log-log axes where its constant gives way to
        // its slope.
        for (int k = 0; k <= 10 * (across.high - across.low); ++k) {
            const double condition = std::pow(10.0, across.low + k / 10.0);
            const double error = constant + slope * condition;
            // Points outside the vertical decades are dropped, as y would clamp them and draw a
            // false flat stretch along the frame. The error grows with the condition, so those
            // kept are consecutive.
            if (error >= std::pow(10.0, up.low) && error <= std::pow(10.0, up.high)) points.push_back({x(condition), y(error)});
        }
        if (points.size() >= 2) scene.curves.push_back({NLI, points, colour, 1, std::nullopt, layer});
    };
    referenceLine("reference-float", kFloatLineColour, 0.0, u);
    const bool compensated = std::find(algorithms.begin(), algorithms.end(), kCompensated) != algorithms.end();
    if (compensated) referenceLine("reference-compensated", kCompensatedLineColour, u, compensatedSlope);
    for (const Mark& m : marks) {
        const float cx = x(m.condition);
        const float cy = y(m.relativeError);
        const Colour colour = AccuracyColour(m.algorithm);
        // The two diagonals of a cross are separate curves, so each sample adds two entries to the
        // scene.
        scene.curves.push_back({m.algorithm, {{cx - kMark, cy - kMark}, {cx + kMark, cy + kMark}}, colour, 1, std::nullopt});
        scene.curves.push_back({m.algorithm, {{cx - kMark, cy + kMark}, {cx + kMark, cy - kMark}}, colour, 1, std::nullopt});
    }

    scene.legend.push_back({kGridColour, 0, "Relative error against condition, log-log, a cross a sample"});
    for (CurveAlgorithm algorithm : algorithms) {
        scene.legend.push_back({AccuracyColour(algorithm), 3, std::string(AlgorithmTitle(algorithm)) + " at detail " + std::to_string(detail)});
    }
    scene.legend.push_back({kFloatLineColour, 1, "u times the condition number (u = 2^-24, float)"});
    if (compensated) scene.legend.push_back({kCompensatedLineColour, 1, "u + 2 gamma(3n)^2 times it: compensated's bound"});
    scene.legend.push_back({kGridColour, 0, "across: condition number " + Power(across.low) + " to " +
                                                Power(across.high) + ", a line a decade"});
    scene.legend.push_back({kGridColour, 0, "up: relative error " + Power(up.low) + " to " + Power(up.high) +
                                                ", 0 at the floor"});
    return scene;
}

}  // namespace lab
