#pragma once

#include <cstdint>

// Tallies of the arithmetic the curve code does: blends (two points mixed
// with weights u and 1 − u, midpoints included), multiplications, pow calls
// and polygon splits. Only a build compiled with ONDREL_COUNT_CURVE_WORK
// counts (the lab's tests check its work formulas against it); in every other
// build the Count functions are empty and compile to nothing.
struct CurveWork {
    std::uint64_t blends = 0;
    std::uint64_t multiplications = 0;
    std::uint64_t powCalls = 0;
    std::uint64_t splits = 0;
};

#if defined(ONDREL_COUNT_CURVE_WORK)
// The tally of the calling thread; reset it by assigning CurveWork{}.
CurveWork& CountedCurveWork();
inline void CountBlend() {
    ++CountedCurveWork().blends;
    CountedCurveWork().multiplications += 4;  // two weights times two coordinates
}
inline void CountMultiplications(std::uint64_t count) { CountedCurveWork().multiplications += count; }
inline void CountPowCalls(std::uint64_t count) { CountedCurveWork().powCalls += count; }
inline void CountSplit() { ++CountedCurveWork().splits; }
#else
inline void CountBlend() {}
inline void CountMultiplications(std::uint64_t) {}
inline void CountPowCalls(std::uint64_t) {}
inline void CountSplit() {}
#endif
