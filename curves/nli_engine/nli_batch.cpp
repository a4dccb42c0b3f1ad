/*
 * Chooses at run time which build of the batch kernel evaluates a curve; whole-curve calls become
 * a range call, which switches on the instruction set.
 */
#include "curves/nli_engine/nli_batch.h"

#include "curves/nli_engine/nli_batch_kernel.h"

namespace nli_batch {

bool IsSupported(Isa isa) {
#if defined(ONDREL_NLI_X86_VARIANTS)
    // Fills the processor data read below, which may still be unset if this runs before static
    // constructors.
    __builtin_cpu_init();
#endif
    switch (isa) {
    case Isa::Baseline: return true;
#if defined(ONDREL_NLI_X86_VARIANTS)
    case Isa::Avx2: return __builtin_cpu_supports("avx2");
#endif
    default: return false;
    }
}

Isa Widest() {
    static const Isa widest = IsSupported(Isa::Avx2) ? Isa::Avx2 : Isa::Baseline;
    return widest;
}

void Evaluate(Isa isa, const Point2* controlPoints, std::uint32_t count, const float* params, std::size_t sampleCount,
              Point2* out) {
    // Four control points give three levels; a count of 0 would wrap to 4294967295.
    EvaluateRange(isa, controlPoints, 0, count - 1, params, sampleCount, out);
}

void EvaluateRange(Isa isa, const Point2* controlPoints, std::uint32_t first, std::uint32_t levels, const float* params,
                   std::size_t sampleCount, Point2* out) {
    switch (isa) {
#if defined(ONDREL_NLI_X86_VARIANTS)
    // The processor is not checked here, so callers must know that it supports AVX2.
    case Isa::Avx2: return avx2::EvaluateRange(controlPoints, first, levels, params, sampleCount, out);
#endif
    default: return baseline::EvaluateRange(controlPoints, first, levels, params, sampleCount, out);
    }
}

}  // namespace nli_batch
