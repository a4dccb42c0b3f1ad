// The batch kernel, compiled once per instruction set (see CMakeLists.txt)
// with ONDREL_NLI_ISA naming its namespace.
//
// Samples lie in interleaved lanes x0, y0, x1, y1, …, so one blend serves both
// coordinates; each lane carries its sample's weights u and 1 − u. A range of
// control points is evaluated as NLIPoint does it, lower sub-range first, then
// the higher one, then their blend; each blend is applied to all lanes, one
// vector register (a chunk) at a time.

#include "curves/nli_engine/nli_batch_kernel.h"

#include <algorithm>
#include <array>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "curves/nli_engine/nli_batch.h"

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

// A value rounded to floats and widened again without leaving the
// registers: what a store and a load of the floats would give.
#if defined(__wasm_simd128__)
inline Doubles Rounded(Doubles d) {
    v128_t narrow = wasm_f32x4_demote_f64x2_zero(reinterpret_cast<v128_t>(d));
    __asm__("" : "+r"(narrow));
    return reinterpret_cast<Doubles>(wasm_f64x2_promote_low_f32x4(narrow));
}
#elif !defined(__SSE2__)
inline Doubles Rounded(Doubles d) { return __builtin_convertvector(__builtin_convertvector(d, Floats), Doubles); }
#elif defined(__AVX2__)
inline Doubles Rounded(Doubles d) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(d)); }
#else
inline Doubles Rounded(Doubles d) { return _mm_cvtps_pd(_mm_cvtpd_ps(d)); }
#endif

// Chunks blended per turn of every loop: enough independent blends in flight
// to hide each one's latency, and few enough that the loop's own counting
// stays cheap. Measured per target: three in WebAssembly, two natively.
#if defined(__wasm__)
constexpr std::size_t kGroup = 3;
#else
constexpr std::size_t kGroup = 2;
#endif

// Ranges of up to this many levels (all that the 20 control points of a curve
// need) go straight to their compile-time recursion; deeper ones recurse at
// run time above it.
constexpr int kCompiledLevels = 19;

constexpr std::size_t kMaxChunks = ((2 * kMaxSamples + kWidth - 1) / kWidth + kGroup - 1) / kGroup * kGroup;
constexpr std::size_t kMaxLanes = kMaxChunks * kWidth;

// Two floats' worth of lanes padded to the width of a vector of doubles, so
// that every field of a row is a whole number of vectors.
struct Narrow {
    float lanes[kWidth];
    float padding[kWidth];
};

// Everything a blend of one chunk reads or writes, at fixed offsets: its
// weights, and the lower (0) and higher (1) result of each compiled level.
// With the rows of all chunks in one array, a loop over chunks moves a single
// pointer, and every access is that pointer plus a constant; in WebAssembly
// that leaves the engine far fewer address computations than separate
// buffers did.
struct Row {
    Doubles u;          // the sample's parameter, in double
    Doubles oneMinusU;  // 1 − u, formed in double
    Narrow result[kCompiledLevels + 1][2];
};
static_assert(sizeof(Narrow) == sizeof(Doubles));

struct Batch {
    const Point2* controlPoints;
    Row* rows;
    std::size_t chunks;  // a multiple of kGroup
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

// NLIPoint(first, first + Levels) of every sample, left in the rows' result
// [Levels][Side]; the depth is known at compile time so that the compiler can
// inline the small ranges and fold every offset.
template <int Levels, int Side>
void Range(const Batch& batch, std::uint32_t first) {
    Row* row = batch.rows;
    Row* const end = row + batch.chunks;
    if constexpr (Levels == 0) {
        const Doubles point = Broadcast(batch, first);
        for (; row != end; row += kGroup) {
            for (std::size_t g = 0; g < kGroup; ++g) {
                StoreNarrow(row[g].result[0][Side].lanes, Visit(point));
            }
        }
    } else if constexpr (Levels == 1) {
        // Each call visits its two control points once; the blends of all
        // chunks then work from the same two registers.
        const Doubles lower = Visit(Broadcast(batch, first));
        const Doubles upper = Visit(Broadcast(batch, first + 1));
        for (; row != end; row += kGroup) {
            for (std::size_t g = 0; g < kGroup; ++g) {
                Blend(row[g].result[1][Side].lanes, lower, upper, row[g].u, row[g].oneMinusU);
            }
        }
    } else if constexpr (Levels == 2) {
        // Both sub-ranges of one level stay in registers: each chunk blends
        // the lower and the higher pair of the three control points, rounds
        // both as their stores would, and blends those. The middle point is
        // visited once for each sub-range, as the recursion visits it.
        const Doubles first0 = Visit(Broadcast(batch, first));
        const Doubles first1 = Visit(Broadcast(batch, first + 1));
        const Doubles second1 = Visit(Broadcast(batch, first + 1));
        const Doubles second2 = Visit(Broadcast(batch, first + 2));
        for (; row != end; row += kGroup) {
            for (std::size_t g = 0; g < kGroup; ++g) {
                Row& r = row[g];
                const Doubles lower = Rounded(r.u * first1 + r.oneMinusU * first0);
                const Doubles higher = Rounded(r.u * second2 + r.oneMinusU * second1);
                Blend(r.result[2][Side].lanes, lower, higher, r.u, r.oneMinusU);
            }
        }
    } else {
        Range<Levels - 1, 0>(batch, first);
        Range<Levels - 1, 1>(batch, first + 1);
        for (; row != end; row += kGroup) {
            for (std::size_t g = 0; g < kGroup; ++g) {
                Row& r = row[g];
                Blend(r.result[Levels][Side].lanes, LoadWide(r.result[Levels - 1][0].lanes),
                      LoadWide(r.result[Levels - 1][1].lanes), r.u, r.oneMinusU);
            }
        }
    }
}

template <std::size_t... Levels>
constexpr auto RangeTable(std::index_sequence<Levels...>) {
    return std::array<void (*)(const Batch&, std::uint32_t), sizeof...(Levels)>{&Range<Levels, 0>...};
}
constexpr auto kRanges = RangeTable(std::make_index_sequence<kCompiledLevels + 1>());

// Lanes of every chunk, one after the other.
using Lanes = float[kMaxLanes];

// out = NLIPoint(first, first + levels) of every sample: a compiled range
// straight from its rows, a deeper one by run-time recursion above them.
void RangeLanes(const Batch& batch, std::uint32_t first, std::uint32_t levels, Lanes& out) {
    if (levels <= kCompiledLevels) {
        kRanges[levels](batch, first);
        for (std::size_t c = 0; c < batch.chunks; ++c) {
            std::copy_n(batch.rows[c].result[levels][0].lanes, kWidth, out + c * kWidth);
        }
        return;
    }
    alignas(64) Lanes higher;
    RangeLanes(batch, first, levels - 1, out);
    RangeLanes(batch, first + 1, levels - 1, higher);
    for (std::size_t c = 0; c < batch.chunks; ++c) {
        float* lanes = out + c * kWidth;
        Blend(lanes, LoadWide(lanes), LoadWide(higher + c * kWidth), batch.rows[c].u, batch.rows[c].oneMinusU);
    }
}

}  // namespace

void EvaluateRange(const Point2* controlPoints, std::uint32_t first, std::uint32_t levels, const float* params,
                   std::size_t sampleCount, Point2* out) {
    // The rows of the calling thread: each pool thread evaluates its own ranges.
    alignas(64) static thread_local Row rows[kMaxChunks];
    const std::size_t lanes = 2 * sampleCount;
    Batch batch{controlPoints, rows, ((lanes + kWidth - 1) / kWidth + kGroup - 1) / kGroup * kGroup};
    for (std::size_t c = 0; c < batch.chunks; ++c) {
        for (std::size_t i = 0; i < kWidth; ++i) {
            const std::size_t lane = c * kWidth + i;
            // Lanes past the last sample are padding, blended at u = 0.
            const double u = lane < lanes ? static_cast<double>(params[lane / 2]) : 0.0;
            rows[c].u[i] = u;
            rows[c].oneMinusU[i] = 1.0 - u;
        }
    }
    alignas(64) Lanes result;
    RangeLanes(batch, first, levels, result);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        out[i] = {result[2 * i], result[2 * i + 1]};
    }
}

}  // namespace nli_batch::ONDREL_NLI_ISA
