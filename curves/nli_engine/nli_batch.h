#pragma once

#include <cstddef>
#include <cstdint>

#include "curves/point.h"

// Nested linear interpolation of many samples at once: the recursion of
// Math_Manager::NLIPoint over the whole control polygon, walked once for a
// batch of parameters, with every blend applied to all samples of the batch
// side by side. Each sample goes through the same blends in the same order as
// NLIPoint, with no sub-result reused, so the points agree with NLIPoint to the
// bit. Ranges of three control points are blended whole in registers; each
// higher level passes its result to the next through rows of the calling
// thread's, one per chunk of lanes, so the recursion allocates nothing.
namespace nli_batch {

// Samples evaluated by one walk of the recursion (ComputeNLI takes 36 at
// detail 9).
constexpr std::size_t kMaxSamples = 64;

// Instruction sets the batch is compiled for; the widest the processor
// offers is chosen at run time.
enum class Isa { Baseline, Avx2 };

bool IsSupported(Isa isa);
Isa Widest();

// out[i] = NLIPoint(0, count − 1, params[i]) of the `count` control points,
// for i < sampleCount ≤ kMaxSamples; `count` ≥ 1.
void Evaluate(Isa isa, const Point2* controlPoints, std::uint32_t count, const float* params, std::size_t sampleCount,
              Point2* out);

// out[i] = NLIPoint(first, first + levels, params[i]): one subtree of the
// recursion, for i < sampleCount ≤ kMaxSamples.
void EvaluateRange(Isa isa, const Point2* controlPoints, std::uint32_t first, std::uint32_t levels, const float* params,
                   std::size_t sampleCount, Point2* out);

}  // namespace nli_batch
