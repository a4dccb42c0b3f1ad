// The batch kernel, compiled once per instruction set (see CMakeLists.txt)
// with ONDREL_NLI_ISA naming its namespace.
//
// Samples lie in interleaved lanes x0, y0, x1, y1, …, so one blend serves both
// coordinates; each lane carries its sample's weights u and 1 − u. A range of
// control points is evaluated as NLIPoint does it, lower sub-range first, then
// the higher one, then their blend; each blend is applied to all lanes, one
// vector register (a chunk) at a time.

#include "curves/nli_batch_kernel.h"

#include <array>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "curves/nli_batch.h"

#ifndef ONDREL_NLI_ISA
#error "ONDREL_NLI_ISA must name the instruction set this build is for"
#endif

namespace nli_batch::ONDREL_NLI_ISA {
namespace {

// Doubles per vector register of the target, and its widening and narrowing.
#if defined(__AVX2__)
constexpr std::size_t kWidth = 4;
#else
constexpr std::size_t kWidth = 2;
#endif

typedef double Doubles __attribute__((vector_size(kWidth * sizeof(double))));

// A chunk of floats widened to doubles, and doubles rounded to floats and
// stored. Where the generic vector conversion is not a single instruction
// (AVX2, SSE2, and rounding to floats in WebAssembly, which it turns into two
// lanes narrowed one by one), the intrinsics are.
#if defined(__wasm_simd128__)
inline Doubles LoadWide(const float* lanes) {
    return reinterpret_cast<Doubles>(wasm_f64x2_promote_low_f32x4(wasm_v128_load64_zero(lanes)));
}
// The compiler would see that the store keeps two lanes of the rounding and
// round them one by one again; the empty statement hides that from it.
inline void StoreNarrow(float* lanes, Doubles d) {
    v128_t narrow = wasm_f32x4_demote_f64x2_zero(reinterpret_cast<v128_t>(d));
    __asm__("" : "+r"(narrow));
    wasm_v128_store64_lane(lanes, narrow, 0);
}
#elif !defined(__SSE2__)
typedef float Floats __attribute__((vector_size(kWidth * sizeof(float))));
inline Doubles LoadWide(const float* lanes) {
    Floats f;
    __builtin_memcpy(&f, lanes, sizeof f);
    return __builtin_convertvector(f, Doubles);
}
inline void StoreNarrow(float* lanes, Doubles d) {
    const Floats f = __builtin_convertvector(d, Floats);
    __builtin_memcpy(lanes, &f, sizeof f);
}
#elif defined(__AVX2__)
inline Doubles LoadWide(const float* lanes) { return _mm256_cvtps_pd(_mm_loadu_ps(lanes)); }
inline void StoreNarrow(float* lanes, Doubles d) { _mm_storeu_ps(lanes, _mm256_cvtpd_ps(d)); }
#else
// Two floats move as one 64-bit integer load or store, whose intrinsics may
// alias the float lanes (a double load or store of them would not).
inline Doubles LoadWide(const float* lanes) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lanes))));
}
inline void StoreNarrow(float* lanes, Doubles d) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(lanes), _mm_castps_si128(_mm_cvtpd_ps(d)));
}
#endif

// Chunks blended per turn of the lowest level, so that enough independent
// blends are in flight to hide each one's latency.
constexpr std::size_t kGroup = 3;

constexpr std::size_t kMaxChunks = (2 * kMaxSamples + kWidth - 1) / kWidth;
constexpr std::size_t kMaxLanes = kMaxChunks * kWidth;

struct Batch {
    const Point2* controlPoints;
    std::size_t chunks;
    alignas(64) Doubles u[kMaxChunks];          // the sample's parameter, in double
    alignas(64) Doubles oneMinusU[kMaxChunks];  // 1 − u, formed in double
};

// u·b + (1 − u)·a in double, rounded to float and stored.
inline void Blend(float* lanes, Doubles a, Doubles b, Doubles u, Doubles oneMinusU) {
    StoreNarrow(lanes, u * b + oneMinusU * a);
}

// Control point `index` repeated over the lanes as x, y, x, y, …
inline Doubles Broadcast(const Batch& batch, std::uint32_t index) {
    const Point2& point = batch.controlPoints[index];
    Doubles d;
    for (std::size_t lane = 0; lane < kWidth; lane += 2) {
        d[lane] = static_cast<double>(point.x);
        d[lane + 1] = static_cast<double>(point.y);
    }
    return d;
}

// One visit of a control point: a value the optimiser cannot see through, so
// that blends the recursion repeats stay repeated instead of being merged
// across the calls that repeat them.
inline Doubles Visit(Doubles point) {
#if defined(__wasm_simd128__)
    __asm__ volatile("" : "+r"(point));  // WebAssembly names no vector register class
#elif defined(__wasm__)
    __asm__ volatile("" : "+m"(point));  // nor, without SIMD, a register for a vector
#else
    __asm__ volatile("" : "+v"(point));
#endif
    return point;
}

// out = NLIPoint(first, first + Levels) of every sample; the depth is known at
// compile time so that the compiler can inline the small ranges.
template <int Levels>
void Range(const Batch& batch, std::uint32_t first, float* out) {
    if constexpr (Levels == 0) {
        const Doubles point = Broadcast(batch, first);
        for (std::size_t c = 0; c < batch.chunks; ++c) {
            StoreNarrow(out + c * kWidth, Visit(point));
        }
    } else if constexpr (Levels == 1) {
        // Each call visits its two control points once; the blends of all
        // chunks then work from the same two registers.
        const Doubles lower = Visit(Broadcast(batch, first));
        const Doubles upper = Visit(Broadcast(batch, first + 1));
        std::size_t c = 0;
        for (; c + kGroup <= batch.chunks; c += kGroup) {
            for (std::size_t g = 0; g < kGroup; ++g) {
                Blend(out + (c + g) * kWidth, lower, upper, batch.u[c + g], batch.oneMinusU[c + g]);
            }
        }
        for (; c < batch.chunks; ++c) {
            Blend(out + c * kWidth, lower, upper, batch.u[c], batch.oneMinusU[c]);
        }
    } else {
        alignas(64) float higher[kMaxLanes];
        Range<Levels - 1>(batch, first, out);
        Range<Levels - 1>(batch, first + 1, higher);
        for (std::size_t c = 0; c < batch.chunks; ++c) {
            const std::size_t lane = c * kWidth;
            Blend(out + lane, LoadWide(out + lane), LoadWide(higher + lane), batch.u[c], batch.oneMinusU[c]);
        }
    }
}

// Ranges of up to this many levels (all that the 20 control points of a curve
// need) go straight to their compile-time recursion.
constexpr std::uint32_t kCompiledLevels = 19;

template <std::size_t... Levels>
constexpr auto RangeTable(std::index_sequence<Levels...>) {
    return std::array<void (*)(const Batch&, std::uint32_t, float*), sizeof...(Levels)>{&Range<Levels>...};
}

// out = NLIPoint(first, first + levels) of every sample, for any levels.
void AnyRange(const Batch& batch, std::uint32_t first, std::uint32_t levels, float* out) {
    static constexpr auto table = RangeTable(std::make_index_sequence<kCompiledLevels + 1>());
    if (levels <= kCompiledLevels) {
        return table[levels](batch, first, out);
    }
    alignas(64) float higher[kMaxLanes];
    AnyRange(batch, first, levels - 1, out);
    AnyRange(batch, first + 1, levels - 1, higher);
    for (std::size_t c = 0; c < batch.chunks; ++c) {
        const std::size_t lane = c * kWidth;
        Blend(out + lane, LoadWide(out + lane), LoadWide(higher + lane), batch.u[c], batch.oneMinusU[c]);
    }
}

}  // namespace

void EvaluateRange(const Point2* controlPoints, std::uint32_t first, std::uint32_t levels, const float* params,
                   std::size_t sampleCount, Point2* out) {
    Batch batch;
    batch.controlPoints = controlPoints;
    const std::size_t lanes = 2 * sampleCount;
    batch.chunks = (lanes + kWidth - 1) / kWidth;
    for (std::size_t c = 0; c < batch.chunks; ++c) {
        for (std::size_t i = 0; i < kWidth; ++i) {
            const std::size_t lane = c * kWidth + i;
            // Lanes past the last sample are padding, blended at u = 0.
            const double u = lane < lanes ? static_cast<double>(params[lane / 2]) : 0.0;
            batch.u[c][i] = u;
            batch.oneMinusU[c][i] = 1.0 - u;
        }
    }
    alignas(64) float root[kMaxLanes] = {};
    AnyRange(batch, first, levels, root);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        out[i] = {root[2 * i], root[2 * i + 1]};
    }
}

}  // namespace nli_batch::ONDREL_NLI_ISA
