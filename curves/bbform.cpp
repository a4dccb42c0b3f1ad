/*
 * Evaluates the curve as a sum of control points weighted by Bernstein polynomials and appends the
 * results to displayPoints. The binomial factors are read from pascalTriangle, so that table must
 * be generated first.
 */
#include <cmath>

#include "curves/math_manager.h"
#include "curves/sampling.h"
#include "curves/work_count.h"

namespace {
constexpr int kSamplesPerDetail = 7;
}

void Math_Manager::ComputeBBForm(int detail) {
    const float step = static_cast<float>(1.0 / static_cast<double>(kSamplesPerDetail * detail));
    ForEachSampleBelowOne(step, [this](float s) { displayPoints.push_back(BBFormPoint(s)); });
    // The samples stay below 1, so the last control point is added as it is, free of rounding.
    displayPoints.push_back(controlPoints.back());
}

Point2 Math_Manager::BBFormPoint(float t) const {
    // Needs at least one control point: on an empty list the subtraction would wrap.
    const std::size_t n = controlPoints.size() - 1;
    const std::vector<std::int32_t>& row = pascalTriangle[n];
    float x = 0.0f;
    float y = 0.0f;
    for (std::size_t i = 0; i <= n; ++i) {
        // Weight i is row[i]·(1 − t)^(n − i)·t^i. Three points at t = 0.5 get 0.25, 0.5 and 0.25;
        // at t = 0, pow(0, 0) is 1, so the first point gets the whole weight.
        const std::size_t k = n - i;
        const float u = static_cast<float>(1.0 - static_cast<double>(t));
        const float a = static_cast<float>(std::pow(static_cast<double>(u), static_cast<double>(k)));
        const double c = static_cast<double>(a) * static_cast<double>(row[i]);
        const float b = static_cast<float>(std::pow(static_cast<double>(t), static_cast<double>(i)));
        const float w = static_cast<float>(static_cast<double>(b) * c);
        x = static_cast<float>(static_cast<double>(controlPoints[i].x) * static_cast<double>(w) +
                               static_cast<double>(x));
        y = static_cast<float>(static_cast<double>(controlPoints[i].y) * static_cast<double>(w) +
                               static_cast<double>(y));
        CountPowCalls(2);
        CountMultiplications(4);
    }
    return {x, y};
}
