// The true curve of a control polygon, for measuring the program's curves
// against: de Casteljau's construction carried out in 128-bit binary floating
// point (Boost.Multiprecision's cpp_bin_float, header-only, so every build of
// the lab has it) from the exact float coordinates and the exact parameter.
// Each operation rounds once, at 2^-128 relative. A point passes through at
// most 19 levels of blends of two non-negative weights, each level rounding
// three times, and 1 − t rounds once: its error is below 58 · 2^-128 times the
// largest control coordinate's magnitude, about 2^-70 of a double ulp there,
// far below the rounding to double that ends it (half a double ulp, itself
// 2^-30 of a float ulp). The tests hold it to a 256-bit MPFR evaluation.
#pragma once

#include <vector>

#include "curves/point.h"

namespace lab {

struct ExactPoint {
    double x;
    double y;
};

constexpr unsigned kReferenceBits = 128;

class Reference {
public:
    explicit Reference(const PointList& controlPoints);

    // The curve point at parameter t (a float parameter is exact as a double).
    ExactPoint At(double t) const;

    // The curve at k / (count − 1), k = 0 … count − 1.
    std::vector<ExactPoint> Dense(int count) const;

private:
    PointList controlPoints_;
};

}  // namespace lab
