/*
 * Evaluates a Bézier curve by de Casteljau's scheme in MPFR arithmetic of kReferenceBits bits. At
 * computes one point, and Dense calls it at evenly spaced parameters.
 */
#include "lab/reference.h"

#include <mpfr.h>

namespace lab {
namespace {

// A row of MPFR numbers, initialised and cleared with the row.
class MpfrRow {
public:
    explicit MpfrRow(std::size_t size) : values_(size) {
        for (mpfr_t& value : values_) mpfr_init2(value, kReferenceBits);
    }
    ~MpfrRow() {
        for (mpfr_t& value : values_) mpfr_clear(value);
    }
    // A copy would share the numbers' storage and clear it twice.
    MpfrRow(const MpfrRow&) = delete;
    MpfrRow& operator=(const MpfrRow&) = delete;
    mpfr_t& operator[](std::size_t i) { return values_[i]; }

private:
    std::vector<mpfr_t> values_;
};

}  // namespace

Reference::Reference(const PointList& controlPoints) : controlPoints_(controlPoints) {}

// Needs at least one control point, since the result is read from the first entry.
ExactPoint Reference::At(double t) const {
    const std::size_t n = controlPoints_.size();
    MpfrRow xs(n), ys(n), scratch(4);
    mpfr_t& u = scratch[0];
    mpfr_t& oneMinusU = scratch[1];
    mpfr_t& a = scratch[2];
    mpfr_t& b = scratch[3];
    mpfr_set_d(u, t, MPFR_RNDN);
    mpfr_ui_sub(oneMinusU, 1, u, MPFR_RNDN);
    for (std::size_t i = 0; i < n; ++i) {
        mpfr_set_flt(xs[i], controlPoints_[i].x, MPFR_RNDN);
        mpfr_set_flt(ys[i], controlPoints_[i].y, MPFR_RNDN);
    }
    // Each pass leaves one value fewer, in place: entry i is overwritten only after entry i − 1
    // has used it. Four points take 3 + 2 + 1 = 6 blends per coordinate.
    for (std::size_t size = n; size > 1; --size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            for (MpfrRow* row : {&xs, &ys}) {
                mpfr_mul(a, (*row)[i], oneMinusU, MPFR_RNDN);
                mpfr_mul(b, (*row)[i + 1], u, MPFR_RNDN);
                mpfr_add((*row)[i], a, b, MPFR_RNDN);
            }
        }
    }
    return {mpfr_get_d(xs[0], MPFR_RNDN), mpfr_get_d(ys[0], MPFR_RNDN)};
}

// Includes both ends: a count of 5 samples 0, 0.25, 0.5, 0.75 and 1. The divisor count − 1
// requires at least 2.
std::vector<ExactPoint> Reference::Dense(int count) const {
    std::vector<ExactPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        points.push_back(At(static_cast<double>(k) / static_cast<double>(count - 1)));
    }
    return points;
}

}  // namespace lab
