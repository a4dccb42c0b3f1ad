// The a priori error bounds against the measured evaluation error: never
// below it, on the presets, on random polygons and on hard ones, and not so
// loose that they say nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "curves/curve_limits.h"
#include "lab/algorithm_names.h"
#include "lab/measurement/curve_model.h"
#include "lab/measurement/error_bound.h"
#include "lab/measurement/measure.h"
#include "lab/input/presets.h"

namespace {

struct Polygon {
    std::string name;
    PointList points;
};

// Polygons of 3 to 20 points drawn from `draw`, one per size.
template <class Draw>
std::vector<Polygon> Family(const std::string& name, Draw draw) {
    std::vector<Polygon> family;
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(name)));
    for (std::size_t size = 3; size <= kMaxCurvePoints; ++size) {
        PointList points;
        for (std::size_t i = 0; i < size; ++i) points.push_back(draw(random, i, size));
        family.push_back({name + " " + std::to_string(size), points});
    }
    return family;
}

float Uniform(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

std::vector<Polygon> AllPolygons() {
    std::vector<Polygon> all;
    for (const lab::Preset& preset : lab::Presets()) {
        for (std::uint32_t seed : {1u, 2u, 3u}) all.push_back({preset.name, lab::PresetPoints(preset.name, seed)});
    }
    const auto add = [&](const std::vector<Polygon>& family) { all.insert(all.end(), family.begin(), family.end()); };
    add(Family("random", [](std::mt19937& r, std::size_t, std::size_t) {
        return Point2{Uniform(r, 0, 640), Uniform(r, 0, 480)};
    }));
    // Far from the origin: the error scales with the coordinates, not the curve.
    add(Family("far", [](std::mt19937& r, std::size_t, std::size_t) {
        return Point2{Uniform(r, 1e6f, 1e6f + 500), Uniform(r, -3e6f, -3e6f + 500)};
    }));
    // Within a thousandth of a pixel of one point.
    add(Family("clustered", [](std::mt19937& r, std::size_t, std::size_t) {
        return Point2{Uniform(r, 300.1f, 300.101f), Uniform(r, 200.4f, 200.401f)};
    }));
    // On one slanted line, unevenly spaced and out of order.
    add(Family("collinear", [](std::mt19937& r, std::size_t, std::size_t) {
        const float s = Uniform(r, 0, 1);
        return Point2{static_cast<float>(37.0 + 555.3 * s), static_cast<float>(451.7 - 401.1 * s)};
    }));
    // Around the origin with both signs: the curve passes near (0, 0), where
    // the condition number is large.
    add(Family("signs", [](std::mt19937& r, std::size_t i, std::size_t) {
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        return Point2{sign * Uniform(r, 100, 300), -sign * Uniform(r, 100, 300)};
    }));
    return all;
}

// Every sample of every polygon: the error within the running bound, the
// running bound within the a priori one, and both not vacuous.
TEST(EvalErrorBound, NeverBelowTheMeasuredError) {
    std::vector<double> apriori;
    std::vector<double> running;
    std::vector<double> tightening;
    for (const Polygon& polygon : AllPolygons()) {
        const lab::Reference reference(polygon.points);
        const auto model = lab::QuietModel(polygon.points);
        for (CurveAlgorithm algorithm : {NLI, BBForm}) {
            for (int detail : {1, 4, 9}) {
                model->Recompute(algorithm, detail);
                const std::vector<lab::PointOnCurve> points =
                    lab::PointsOnCurve(algorithm, detail, model->displayPoints, polygon.points.size());
                double measured = 0.0;
                double bound = 0.0;
                double runningBound = 0.0;
                for (const lab::SampleFigures& row : lab::SampleRows(algorithm, polygon.points, points, reference)) {
                    const std::string where = polygon.name + " " + lab::AlgorithmName(algorithm) + " detail " +
                                              std::to_string(detail) + " t " + std::to_string(row.t);
                    ASSERT_TRUE(row.boundPx && row.runningBoundPx) << where;
                    EXPECT_LE(row.errorPx, *row.runningBoundPx) << where;
                    EXPECT_LE(*row.runningBoundPx, *row.boundPx) << where;
                    measured = std::max(measured, row.errorPx);
                    bound = std::max(bound, *row.boundPx);
                    runningBound = std::max(runningBound, *row.runningBoundPx);
                }
                EXPECT_LE(measured, bound) << polygon.name;
                if (measured > 0.0) {
                    apriori.push_back(bound / measured);
                    running.push_back(runningBound / measured);
                    tightening.push_back(bound / runningBound);
                }
            }
        }
    }
    // Not vacuous: the median bound lies within a small factor of what is
    // measured (the degree's worth of float roundings, as derived), the
    // running bound closer still.
    ASSERT_FALSE(apriori.empty());
    EXPECT_LT(lab::Median(apriori), 16.0);
    EXPECT_LT(lab::Median(running), lab::Median(apriori));
    EXPECT_GT(lab::Median(tightening), 1.5);
    std::printf("median bound / error: a priori %.3g, running %.3g; a priori / running %.3g\n", lab::Median(apriori),
                lab::Median(running), lab::Median(tightening));
}

// The bound is the degree's float roundings times the magnitude sum: on a
// polygon of positive coordinates the sum is the curve point itself, so at
// t = 1/2 on a horizontal line at y = 0 the bound is a multiple of 2^-24·x,
// within the double roundings' margins.
TEST(EvalErrorBound, ClosedFormOnAPositiveLine) {
    const PointList line{{100, 0}, {200, 0}, {300, 0}, {400, 0}};
    const double x = 250.0;  // the point at t = 1/2
    const double nli = lab::EvalErrorBoundPx(NLI, line, 0.5f);
    EXPECT_NEAR(nli / (3 * 0x1p-24 * x), 1.0, 1e-6);
    const double bb = lab::EvalErrorBoundPx(BBForm, line, 0.5f);
    // 3 powers of 1 − t, 3 weight roundings, 4 sums: (3 + 3 + 4)·2^-24.
    EXPECT_NEAR(bb / (10 * 0x1p-24 * x), 1.0, 1e-6);
}

TEST(ConditionNumber, OneForPositiveCoordinatesLargeNearTheOrigin) {
    const PointList positive{{100, 0}, {200, 0}, {300, 0}};
    EXPECT_DOUBLE_EQ(lab::ConditionNumber(positive, 0.3f), 1.0);
    // (−100, 0) to (100, 0): the point at 1/2 is the origin.
    const PointList through{{-100, 0}, {0, 50}, {100, 0}};
    EXPECT_TRUE(std::isinf(lab::ConditionNumber({{-100, 0}, {100, 0}, {-100, 0}}, 0.5f)));
    EXPECT_GT(lab::ConditionNumber(through, 0.5f), 1.0);
}

// The lab's own evaluators (not the program's) within their a priori bounds
// on every polygon, and compensated de Casteljau never worse than NLI at a
// level on the presets.
TEST(LabEvaluators, WithinTheirBoundsCompensatedAtMostNli) {
    for (const Polygon& polygon : AllPolygons()) {
        const lab::Reference reference(polygon.points);
        for (int detail : {1, 4, 9}) {
            double largest[2] = {0.0, 0.0};
            const CurveAlgorithm algorithms[] = {lab::kCompensated, lab::kVolkSchumaker};
            for (int k = 0; k < 2; ++k) {
                for (const lab::SampleFigures& row : lab::LevelSamples(algorithms[k], detail, polygon.points, reference)) {
                    ASSERT_TRUE(row.boundPx.has_value());
                    EXPECT_LE(row.errorPx, *row.boundPx) << polygon.name << " " << lab::AlgorithmName(algorithms[k])
                                                         << " t " << row.t;
                    largest[k] = std::max(largest[k], row.errorPx);
                }
            }
            const lab::SampleMaxima nli = lab::Maxima(lab::LevelSamples(NLI, detail, polygon.points, reference));
            if (polygon.name.find(' ') == std::string::npos) {
                EXPECT_LE(largest[0], nli.errorPx) << polygon.name << " detail " << detail;
            }
        }
    }
}

// An ill-conditioned polygon: on a line through the origin, which the curve
// crosses near t = 0.4558 (where x(t) cancels to nothing of terms of some
// hundred pixels). Near the crossing NLI keeps its absolute error, a few
// float ulps of the terms, while compensated de Casteljau's falls with the
// point: its bound u·|p| + 2γ(3n)²·Σ|b(i)|B(i,n)(t).
TEST(LabEvaluators, CompensatedFarBelowNliWhereIllConditioned) {
    const PointList crossing{{600, 450}, {-400, -300}, {100, 75}};
    const lab::Reference reference(crossing);
    std::vector<lab::PointOnCurve> nli;
    std::vector<lab::PointOnCurve> compensated;
    for (float t = 0.4500f; t < 0.4620f; t += 0.0001f) {
        nli.push_back({lab::PointAt(NLI, crossing, t), t});
        compensated.push_back({lab::PointAt(lab::kCompensated, crossing, t), t});
    }
    // Where the condition number passes 1000 (the crossing's neighbourhood).
    const auto illConditioned = [&](CurveAlgorithm algorithm, const std::vector<lab::PointOnCurve>& points) {
        double largest = 0.0;
        for (const lab::SampleFigures& row : lab::SampleRows(algorithm, crossing, points, reference)) {
            EXPECT_LE(row.errorPx, *row.boundPx) << lab::AlgorithmName(algorithm) << " t " << row.t;
            if (!row.condition || *row.condition > 1000.0) largest = std::max(largest, row.errorPx);
        }
        return largest;
    };
    const double nliError = illConditioned(NLI, nli);
    const double compensatedError = illConditioned(lab::kCompensated, compensated);
    std::printf("condition number over 1000: NLI %.3g px, compensated %.3g px\n", nliError, compensatedError);
    EXPECT_LT(compensatedError * 100.0, nliError);
}

}  // namespace
