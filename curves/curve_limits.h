// The curves that the model computes: 3 to 20 control points, at details 1
// to 9. The binomial table's rows cover curves of 20 points (and nested
// linear interpolation doubles its work with every further point), and every
// detail step past 9 would double a subdivided curve again. Every other
// bound on points or detail is this one.
#pragma once

#include <cstddef>

constexpr std::size_t kMinCurvePoints = 3;
constexpr std::size_t kMaxCurvePoints = 20;
constexpr int kMinCurveDetail = 1;
constexpr int kMaxCurveDetail = 9;

// A detail below the range computes as its lowest, one above as its highest.
constexpr int ClampedCurveDetail(int detail) {
    return detail < kMinCurveDetail ? kMinCurveDetail : (detail > kMaxCurveDetail ? kMaxCurveDetail : detail);
}
