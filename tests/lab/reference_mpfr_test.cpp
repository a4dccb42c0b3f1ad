// The lab's reference (128-bit, header-only, in every build) against de
// Casteljau's construction in 256-bit MPFR: the same doubles, on the presets,
// on random polygons and on polygons that stress the arithmetic.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "lab/input/presets.h"
#include "lab/measurement/reference.h"

namespace {

// Evaluates Bézier curves in 256-bit arithmetic and demands that the lab's reference round to the
// very same doubles. A small owning wrapper manages each MPFR number, MpfrAt runs the construction
// on rows of them, and Polygons supplies named inputs. The test walks 513 parameters on every
// polygon and stops at the first coordinate that differs.
class Mpfr {
public:
    Mpfr() { mpfr_init2(value, 256); }
    ~Mpfr() { mpfr_clear(value); }
    // An mpfr_t points to its own digits, so a copied wrapper would clear them twice. Without copy
    // or move, a vector of these must get its size at construction and cannot grow.
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
    mpfr_t value;
};

// Needs at least one point, since the result is read from the first entry of each row.
lab::ExactPoint MpfrAt(const PointList& points, double t) {
    std::vector<Mpfr> xs(points.size()), ys(points.size());
    Mpfr u, oneMinusU, a, b;
    mpfr_set_d(u.value, t, MPFR_RNDN);
    mpfr_ui_sub(oneMinusU.value, 1, u.value, MPFR_RNDN);
    for (std::size_t i = 0; i < points.size(); ++i) {
        mpfr_set_flt(xs[i].value, points[i].x, MPFR_RNDN);
        mpfr_set_flt(ys[i].value, points[i].y, MPFR_RNDN);
    }
    // Each pass blends neighbours in place and leaves one entry fewer: three points give two, then
    // one, in xs[0]. Ascending i matters, because entry i + 1 must still hold the previous pass's
    // value when entry i is overwritten.
    for (std::size_t size = points.size(); size > 1; --size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            for (std::vector<Mpfr>* row : {&xs, &ys}) {
                mpfr_mul(a.value, (*row)[i].value, oneMinusU.value, MPFR_RNDN);
                mpfr_mul(b.value, (*row)[i + 1].value, u.value, MPFR_RNDN);
                mpfr_add((*row)[i].value, a.value, b.value, MPFR_RNDN);
            }
        }
    }
    return {mpfr_get_d(xs[0].value, MPFR_RNDN), mpfr_get_d(ys[0].value, MPFR_RNDN)};
}

struct Polygon {
    std::string name;
    PointList points;
};

std::vector<Polygon> Polygons() {
    std::vector<Polygon> polygons;
    for (const lab::Preset& preset : lab::Presets()) polygons.push_back({preset.name, lab::PresetPoints(preset.name, 7)});
    std::mt19937 random(2026);
    for (int count : {3, 8, 20}) {
        std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
        PointList points;
        for (int i = 0; i < count; ++i) points.push_back({coordinate(random), coordinate(random)});
        polygons.push_back({"random " + std::to_string(count), points});
    }
    PointList far, clustered, collinear;
    for (int i = 0; i < 20; ++i) {
        // Between 2^23 and 2^24 floats are 1 apart, so these x values are exact but have no bits
        // left for a fraction.
        far.push_back({1.0e7f + static_cast<float>(i * 37 % 11), -3.0e6f + static_cast<float>(i * 13 % 7)});
        clustered.push_back({320.0f + static_cast<float>(i % 3) * 1e-4f, 240.0f - static_cast<float>(i % 5) * 1e-4f});
        // 29 and 20 share no factor, so i * 29 % 20 takes each of 0 to 19 once, in the jumping
        // order 0, 9, 18, 7, 16.
        collinear.push_back({static_cast<float>(i * 29 % 20) * 31.0f, static_cast<float>(i * 29 % 20) * 17.0f});
    }
    polygons.push_back({"far from the origin", far});
    polygons.push_back({"clustered", clustered});
    polygons.push_back({"collinear, back and forth", collinear});
    return polygons;
}

// Both round a value within 58 · 2^-128 relative of the true one to the
// nearest double; they could differ only at a tie closer than that.
TEST(ReferenceAgainstMpfr, SameDoublesEverywhere) {
    for (const Polygon& polygon : Polygons()) {
        const lab::Reference reference(polygon.points);
        for (int k = 0; k <= 512; ++k) {
            // The offset, 0 to 6e-5, moves t off the multiples of 1/512 unless k is divisible by
            // 7, so that its binary fraction is longer.
            const double t = static_cast<double>(static_cast<float>(k / 512.0 + (k % 7) * 1e-5));
            const lab::ExactPoint wide = reference.At(t);
            const lab::ExactPoint exact = MpfrAt(polygon.points, t);
            ASSERT_EQ(wide.x, exact.x) << polygon.name << " at t = " << t;
            ASSERT_EQ(wide.y, exact.y) << polygon.name << " at t = " << t;
        }
    }
}

}  // namespace
