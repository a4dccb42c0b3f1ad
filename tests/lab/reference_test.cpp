// The true curve and the distances measured against it, on closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "curves/midpoint.h"
#include "lab/measurement/certified_distance.h"
#include "lab/measurement/error_bound.h"
#include "lab/measurement/measure.h"
#include "lab/input/presets.h"
#include "lab/measurement/reference.h"

namespace {

// B(t) = (200 t, 400 t (1 − t)): the quadratic of (0, 0), (100, 200), (200, 0).
const PointList kParabola{{0, 0}, {100, 200}, {200, 0}};

TEST(Reference, QuadraticMatchesItsFormula) {
    const lab::Reference reference(kParabola);
    for (int k = 0; k <= 16; ++k) {
        const double t = k / 16.0;  // the formula is exact in double here
        const lab::ExactPoint p = reference.At(t);
        EXPECT_EQ(p.x, 200.0 * t) << t;
        EXPECT_EQ(p.y, 400.0 * t * (1.0 - t)) << t;
    }
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
        const double u = t;
        const lab::ExactPoint p = reference.At(u);
        EXPECT_NEAR(p.x, 200.0 * u, 1e-12) << t;
        EXPECT_NEAR(p.y, 400.0 * u * (1.0 - u), 1e-12) << t;
    }
}

struct LineCase {
    const char* name;
    PointList points;
};

class StraightLine : public testing::TestWithParam<LineCase> {};

// On a horizontal or vertical line, blends and midpoints of equal
// coordinates are exact and the polyline spans the same segment: no
// deviation beyond the double rounding of the distances. The Bernstein-Bézier
// weights, each rounded to float, do not sum to exactly 1, so its points
// leave the line by a few float ulps (one ulp at 240 is 1.5e-5).
TEST_P(StraightLine, NoDeviationAtAnyDetail) {
    const lab::Measurer measurer(GetParam().points);
    const struct {
        CurveAlgorithm algorithm;
        double tolerance;
    } expectations[] = {{NLI, 1e-12}, {MidpointSubdivision, 1e-12}, {BBForm, 1e-4}};
    for (const auto& expected : expectations) {
        for (int detail = 1; detail <= 9; ++detail) {
            const lab::Measurement m = measurer.Measure(expected.algorithm, detail, 1);
            // The enclosure reaches down to the tolerance and is as narrow as asked.
            EXPECT_LT(m.hausdorffMaxPx - m.hausdorffAccuracyPx, expected.tolerance)
                << lab::AlgorithmName(expected.algorithm) << " " << detail;
            EXPECT_LE(m.hausdorffAccuracyPx, std::max(1e-6 * m.hausdorffMaxPx, 1e-9));
            EXPECT_LE(m.meanDeviationPx, m.hausdorffMaxPx) << lab::AlgorithmName(expected.algorithm) << " " << detail;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, StraightLine,
                         testing::Values(LineCase{"Horizontal", {{100, 240}, {320, 240}, {540, 240}}},
                                         LineCase{"Vertical", {{333, 20}, {333, 100}, {333, 250}, {333, 460}}}),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A slanted line is only off by the rounding of the points to floats.
TEST(StraightLine, SlantedLineWithinFloatRounding) {
    const lab::Measurer measurer(lab::PresetPoints("line", 1));
    for (CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
        EXPECT_LT(measurer.Measure(algorithm, 9, 1).hausdorffMaxPx, 1e-4) << lab::AlgorithmName(algorithm);
    }
}

TEST(Deviation, ChordOfTheParabola) {
    const lab::DistanceEnclosure chord = lab::CertifiedDistance(kParabola).Hausdorff(PointList{{0, 0}, {200, 0}});
    EXPECT_LE(chord.lowPx, 100.0);  // the apex at t = 1/2
    EXPECT_GE(chord.highPx, 100.0);
    EXPECT_LE(chord.HalfWidthPx(), 1e-6 * 100.0);
    const std::vector<lab::ExactPoint> curve = lab::Reference(kParabola).Dense(lab::kDenseSamples);
    const double m = lab::kDenseSamples - 1;
    // The mean of 400 t (1 − t) over k / m: weighted by the parameter.
    EXPECT_NEAR(lab::MeanDeviation({{0, 0}, {200, 0}}, curve), 400.0 * (m - 1.0) / (6.0 * m), 1e-9);
}

// The polyline's far side counts too: its apex at (100, 300) is 200 pixels
// from the curve, although the curve stays close to the polyline.
TEST(Deviation, HausdorffTakesThePolylinesSide) {
    const lab::DistanceEnclosure spike = lab::CertifiedDistance(kParabola).Hausdorff(PointList{{0, 0}, {100, 300}, {200, 0}});
    EXPECT_LE(spike.lowPx, 200.0);
    EXPECT_GE(spike.highPx, 200.0);
    EXPECT_LE(spike.HalfWidthPx(), 1e-6 * 200.0);
}

// The largest errors of points given with their parameters (rows without
// bounds: the points are made up, not the program's).
lab::SampleMaxima EvaluationError(const std::vector<lab::PointOnCurve>& points, const lab::Reference& reference,
                                  const PointList& controlPoints) {
    return lab::Maxima(lab::SampleRows(MidpointSubdivision, controlPoints, points, reference));
}

TEST(EvaluationError, OneUlpOffIsOneUlp) {
    const lab::Reference reference(kParabola);
    std::vector<lab::PointOnCurve> points{{{0, 0}, 0.0}, {{50, 75}, 0.25}, {{100, 100}, 0.5}, {{200, 0}, 1.0}};
    EXPECT_EQ(EvaluationError(points, reference, kParabola).errorPx, 0.0);

    points[1].point.y = std::nextafter(75.0f, 100.0f);
    const lab::SampleMaxima error = EvaluationError(points, reference, kParabola);
    EXPECT_EQ(error.errorUlp, 1.0);
    EXPECT_EQ(error.errorPx, static_cast<double>(points[1].point.y) - 75.0);
}

// Where the curve crosses an axis its coordinate there is 0, whose own ulp
// (2^-149) made a rounding error of 1.5e-8 px read as 1e37 ulps; against the
// coordinate's scale Σ|x(i)|B(i,n)(t) = 50 it is a small fraction of one.
// Its condition number, 50 / |x(t)|, shows the cancellation; y's does not.
TEST(EvaluationError, UlpsAgainstTheCoordinatesScale) {
    const PointList arch{{-100, 0}, {0, 100}, {100, 0}};
    const lab::Reference reference(arch);
    std::vector<lab::PointOnCurve> points{{{1.5e-8f, 50}, 0.5}};
    const lab::SampleMaxima error = EvaluationError(points, reference, arch);
    const double ulpOf50 = std::nextafter(50.0f, 100.0f) - 50.0f;
    EXPECT_EQ(error.errorUlp, static_cast<double>(1.5e-8f) / ulpOf50);
    EXPECT_LT(error.errorUlp, 0.01);

    const lab::CoordinateScale at = lab::CoordinateConditionNumbers(arch, 0.25f);
    EXPECT_DOUBLE_EQ(at.x, (100 * 0.5625 + 100 * 0.0625) / 50.0);  // x(1/4) = -50
    EXPECT_DOUBLE_EQ(at.y, 1.0);                                      // no cancellation in y
    EXPECT_TRUE(std::isinf(lab::CoordinateConditionNumbers(arch, 0.5f).x));
}

// Midpoint subdivision's curve points are the ends of its pieces: of the
// parabola at level 2, four pieces of two segments each, ends at k / 4.
TEST(EvaluationError, MidpointPiecesEndOnTheCurve) {
    const PointList display = Subdivide(kParabola, 2);
    const std::vector<lab::PointOnCurve> points = lab::PointsOnCurve(MidpointSubdivision, 2, display, 3);
    ASSERT_EQ(points.size(), 5u);
    const lab::Reference reference(kParabola);
    for (const lab::PointOnCurve& p : points) {
        const lab::ExactPoint exact = reference.At(p.t);
        EXPECT_EQ(p.point.x, exact.x) << p.t;
        EXPECT_EQ(p.point.y, exact.y) << p.t;
    }
    EXPECT_EQ(points[1].t, 0.25);
    EXPECT_EQ(EvaluationError(points, reference, kParabola).errorPx, 0.0);
}

}  // namespace
