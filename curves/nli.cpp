/*
 * Appends the curve by nested linear interpolation to displayPoints and, when shown, rebuilds the
 * shells at t. Samples below 1 go through the batch evaluator; the curve's end is the last control
 * point itself.
 */
#include "curves/blend.h"
#include "curves/math_manager.h"
#include "curves/nli_engine/nli_batch.h"
#include "curves/nli_engine/nli_pool.h"
#include "curves/polygon_ops.h"
#include "curves/sampling.h"

namespace {
constexpr int kSamplesPerDetail = 4;
}

// Needs at least one control point and a detail above 0. Detail 9 gives a step of 1/36: 36 samples
// plus the last control point, 37 display points.
void Math_Manager::ComputeNLI(int detail) {
    const float step = static_cast<float>(1.0 / (static_cast<double>(kSamplesPerDetail) * static_cast<double>(detail)));
    if (showShells) {
        shells.clear();
        ComputeShells(t);
    }
    // The samples are gathered and evaluated together: one walk of the
    // recursion per batch (a single batch up to detail 16), each sample
    // giving exactly NLIPoint(0, n − 1, s).
    const std::uint32_t count = static_cast<std::uint32_t>(controlPoints.size());
    const nli_batch::Isa isa = nli_batch::Widest();
    float params[nli_batch::kMaxSamples];
    std::size_t pending = 0;
    const auto evaluatePending = [&] {
        const std::size_t start = displayPoints.size();
        displayPoints.resize(start + pending);
        nli_pool::Evaluate(isa, controlPoints.data(), count, params, pending, displayPoints.data() + start);
        pending = 0;
    };
    ForEachSampleBelowOne(step, [&](float s) {
        params[pending++] = s;
        // Flushing as soon as the buffer is full keeps the next write inside params.
        if (pending == nli_batch::kMaxSamples) {
            evaluatePending();
        }
    });
    if (pending > 0) {
        evaluatePending();
    }
    displayPoints.push_back(controlPoints.back());
}

// Needs first <= last. The work doubles with each further point: 20 points reach 2^19 = 524288
// leaves.
Point2 Math_Manager::NLIPoint(std::uint32_t first, std::uint32_t last, float t) const {
    if (first == last) {
        return controlPoints[first];
    }
    return Blend(NLIPoint(first, last - 1, t), NLIPoint(first + 1, last, t), t);
}

// Only appends, so the caller empties shells first.
void Math_Manager::ComputeShells(float t) {
    PointList current = controlPoints;
    while (current.size() > 1) {
        shells.push_back(LerpPolygon(current, t));
        current = shells.back();
    }
}
