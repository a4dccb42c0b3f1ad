// The true curve of a control polygon, for measuring the program's curves
// against: de Casteljau's construction carried out in 256-bit binary floating
// point (MPFR) from the exact float coordinates and the exact parameter.
// A point passes through at most 19 levels of blends, each rounding three
// times at 2^-256 relative, so its error is far below the rounding to double
// that ends it: half a double ulp, some 500 million times finer than the
// float ulps (2^29 double ulps) that the program's points are measured in.
#pragma once

#include <vector>

#include "curves/point.h"

namespace lab {

struct ExactPoint {
    double x;
    double y;
};

constexpr long kReferenceBits = 256;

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
