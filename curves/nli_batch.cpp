/*
 * Finds the widest kernel build the processor can run and forwards batches of samples to the build
 * asked for.
 */
#include "curves/nli_batch.h"

#include "curves/nli_batch_kernel.h"

namespace nli_batch {

bool IsSupported(Isa isa) {
#if defined(ONDREL_NLI_X86_VARIANTS)
    __builtin_cpu_init();
#endif
    switch (isa) {
    case Isa::Baseline:
        return true;
#if defined(ONDREL_NLI_X86_VARIANTS)
    case Isa::Avx2:
        return __builtin_cpu_supports("avx2");
    case Isa::Avx512:
        return __builtin_cpu_supports("avx512f");
#endif
    // Without the x86 variants the wider sets land here, so Widest settles on Baseline.
    default:
        return false;
    }
}

Isa Widest() {
    static const Isa widest = IsSupported(Isa::Avx512) ? Isa::Avx512
                              : IsSupported(Isa::Avx2) ? Isa::Avx2
                                                       : Isa::Baseline;
    return widest;
}

// Does not check the processor: isa must be one that IsSupported accepts. A set that is not
// compiled in runs the baseline kernel.
void Evaluate(Isa isa, const Point2* controlPoints, std::uint32_t count, const float* params,
              std::size_t sampleCount, Point2* out) {
    switch (isa) {
#if defined(ONDREL_NLI_X86_VARIANTS)
    case Isa::Avx512:
        return avx512::Evaluate(controlPoints, count, params, sampleCount, out);
    case Isa::Avx2:
        return avx2::Evaluate(controlPoints, count, params, sampleCount, out);
#endif
    default:
        return baseline::Evaluate(controlPoints, count, params, sampleCount, out);
    }
}

}  // namespace nli_batch
