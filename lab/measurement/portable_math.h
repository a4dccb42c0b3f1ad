// Arithmetic whose bits are the same in every build. The C libraries'
// hypot differ in the last bit (glibc's and the Windows runtime's, for about
// one value in ten of the lab's), while IEEE products, sums and square roots
// are correctly rounded everywhere. Squaring cannot overflow here (the lab
// takes coordinates of at most 2^127) and loses digits only for lengths
// below 1e-154 pixels.
#pragma once

#include <cmath>

namespace lab {

inline double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace lab
