/*
 * Dispatches a recompute to one of three curve algorithms, finds the control point nearest a
 * position and prints both point lists. Recompute checks the point count and clamps the detail,
 * and the methods it calls rely on that when they index the control points and the binomial table.
 * The constructor leaves that table empty, so it must be generated before BBForm is used.
 */
#include "curves/math_manager.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Printing truncates toward zero; coordinates beyond the int range (only
// reachable by setting points directly) saturate instead of being undefined.
int TruncatedCoordinate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The bound is 2^31, which a float holds exactly, while INT_MAX would round up to it.
    if (value >= 2147483648.0f) {
        return INT_MAX;
    }
    // Strictly less, because −2^31 itself still fits an int.
    if (value < -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

Math_Manager::Math_Manager() : showShells(false), pascalRowCount(0), t(0.5f) {
    std::printf("Math Manager Started...\n");
}

Math_Manager::~Math_Manager() = default;

void Math_Manager::Recompute(CurveAlgorithm algorithm, int detail) {
    // clear() keeps the capacity, so a drag recomputing every frame does not
    // reallocate the curve.
    displayPoints.clear();
    shells.clear();
    detail = ClampedCurveDetail(detail);
    // The lower bound keeps back() and size() − 1 valid in the algorithms; the upper one keeps the
    // row index within the table, as 20 points use row 19, its last.
    if (controlPoints.size() < kMinCurvePoints || controlPoints.size() > kMaxCurvePoints) {
        return;
    }
    switch (algorithm) {
    case NLI: ComputeNLI(detail); break;
    case BBForm: ComputeBBForm(detail); break;
    case MidpointSubdivision: ComputeMidpointSubdivision(detail); break;
    default: break;
    }
}

std::uint32_t Math_Manager::FindNearestControlPoint(const Point2& position) const {
    // Distances of 1e9 or more, and NaN ones, fail the comparison below, so index 0 is returned if
    // no point comes closer.
    float bestDistance = 1e9f;
    std::uint32_t bestIndex = 0;
    for (std::uint32_t i = 0; i < controlPoints.size(); ++i) {
        const Point2& point = controlPoints[i];
        const float dx = static_cast<float>(static_cast<double>(position.x) - static_cast<double>(point.x));
        const float dy = static_cast<float>(static_cast<double>(position.y) - static_cast<double>(point.y));
        const float squared = static_cast<float>(static_cast<double>(dx) * static_cast<double>(dx) +
                                                 static_cast<double>(dy) * static_cast<double>(dy));
        const float distance = static_cast<float>(std::sqrt(static_cast<double>(squared)));
        // Strict, so the earlier point stays: from (0, 0), both (3, 4) and (0, 5) are 5 away and
        // the first is kept.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestIndex = i;
        }
    }
    return bestIndex;
}

void Math_Manager::PrintControlPoints() const {
    for (std::size_t i = 0; i < controlPoints.size(); ++i) {
        std::printf("P%d: (%d,%d)", static_cast<int>(i), TruncatedCoordinate(controlPoints[i].x),
                    TruncatedCoordinate(controlPoints[i].y));
        if (i + 1 < controlPoints.size()) {
            std::printf(", ");
        }
    }
    std::printf("\n");
}

void Math_Manager::PrintDisplayPoints() const {
    for (std::size_t i = 0; i < displayPoints.size(); ++i) {
        std::printf("P%d: (%d,%d),\n", static_cast<int>(i), TruncatedCoordinate(displayPoints[i].x),
                    TruncatedCoordinate(displayPoints[i].y));
    }
    std::printf("Number of display points: %d\n", static_cast<int>(displayPoints.size()));
}
