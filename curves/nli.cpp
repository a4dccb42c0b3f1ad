#include "curves/blend.h"
#include "curves/math_manager.h"
#include "curves/polygon_ops.h"
#include "curves/sampling.h"

namespace {
constexpr int kSamplesPerDetail = 4;
}

void Math_Manager::ComputeNLI(int detail) {
    const float step = static_cast<float>(1.0 / (static_cast<double>(kSamplesPerDetail) * static_cast<double>(detail)));
    if (showShells) {
        shells.clear();
        ComputeShells(t);
    }
    const std::uint32_t last = static_cast<std::uint32_t>(controlPoints.size() - 1);
    ForEachSampleBelowOne(step, [this, last](float s) { displayPoints.push_back(NLIPoint(0, last, s)); });
    displayPoints.push_back(controlPoints.back());
}

Point2 Math_Manager::NLIPoint(std::uint32_t first, std::uint32_t last, float t) const {
    if (first == last) {
        return controlPoints[first];
    }
    return Blend(NLIPoint(first, last - 1, t), NLIPoint(first + 1, last, t), t);
}

void Math_Manager::ComputeShells(float t) {
    PointList current = controlPoints;
    while (current.size() > 1) {
        shells.push_back(LerpPolygon(current, t));
        current = shells.back();
    }
}
