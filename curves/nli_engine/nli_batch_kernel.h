#pragma once

// The batch kernel is one source compiled once per instruction set, each
// build under its own namespace, and chosen at run time by nli_batch.cpp.
// The kernel calls no inline function of a library header, so nothing that
// other code links against is compiled with wider instructions than the
// program's baseline.

#include <cstddef>
#include <cstdint>

#include "curves/point.h"

namespace nli_batch {
namespace baseline {
void EvaluateRange(const Point2* controlPoints, std::uint32_t first, std::uint32_t levels, const float* params,
                   std::size_t sampleCount, Point2* out);
}
namespace avx2 {
void EvaluateRange(const Point2* controlPoints, std::uint32_t first, std::uint32_t levels, const float* params,
                   std::size_t sampleCount, Point2* out);
}
}  // namespace nli_batch
