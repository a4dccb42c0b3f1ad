/*
 * Checks the curve and the shells that Recompute builds for NLI, read back from the fixture's
 * manager. A test sets controlPoints, plus t and showShells where shells matter, before it calls
 * Recompute, and then compares with values worked out by hand or with NLIPoint called directly.
 * The samples come from a float accumulator that stays below 1 and are followed by the end point,
 * so the tests pin down rounding as well as shape. The last test calls LerpPolygon on its own.
 */
#include <cmath>

#include "curve_test.h"

namespace {

using NLITest = CurveTest;

// The float accumulator decides the count: one extra sample just below 1 at
// details 3 and 7, none at 1 or above.
TEST_F(NLITest, DisplayPointCountDependsOnlyOnDetail) {
    // Entry d - 1 is 4d samples plus the end point, and one more at details 3 and 7: detail 2
    // gives 8 + 1 = 9, detail 3 gives 12 + 1 + 1 = 14.
    const std::size_t expected[] = {5, 9, 14, 17, 21, 25, 30, 33, 37};
    for (const PointList& points : {fixtures::ThreePoints(), fixtures::Worked4(), fixtures::Twenty()}) {
        manager.controlPoints = points;
        for (int detail = 1; detail <= 9; ++detail) {
            manager.Recompute(NLI, detail);
            EXPECT_EQ(manager.displayPoints.size(), expected[detail - 1])
                << points.size() << " points, detail " << detail;
            EXPECT_EQ(manager.displayPoints.front(), points.front());
            EXPECT_EQ(manager.displayPoints.back(), points.back());
        }
    }
}

TEST_F(NLITest, ParabolaAtDetailOne) {
    manager.controlPoints = fixtures::ThreePoints();
    manager.Recompute(NLI, 1);
    // The curve is x = 200t, y = 400t(1 - t), so the sample at t = 0.25 is (50, 75).
    EXPECT_EQ(manager.displayPoints, (PointList{{0, 0}, {50, 75}, {100, 100}, {150, 75}, {200, 0}}));
}

TEST_F(NLITest, ExtraSampleJustBeforeTheEndAtDetailThree) {
    manager.controlPoints = fixtures::ThreePoints();
    manager.Recompute(NLI, 3);
    ASSERT_EQ(manager.displayPoints.size(), 14u);
    // Twelve additions of the float nearest 1/12 end 2^-23 short of 1, so a thirteenth sample
    // lands at index 12, before the end point at 13. Its y is about 400 · 2^-23 = 0.000048.
    const float lastSample = 1.0f - std::ldexp(1.0f, -23);
    const Point2 extra = manager.displayPoints[12];
    EXPECT_EQ(extra, manager.NLIPoint(0, 2, lastSample));
    EXPECT_NEAR(extra.x, 199.99997f, 1e-5f);
    EXPECT_NEAR(extra.y, 0.000048f, 1e-6f);
    EXPECT_NE(extra, manager.displayPoints[13]);
    EXPECT_EQ(manager.displayPoints[13], (Point2{200, 0}));
}

TEST_F(NLITest, ShellsOfTheParabola) {
    struct Case {
        float t;
        PointList first;
        PointList second;
    };
    const Case cases[] = {
        {0.5f, {{50, 100}, {150, 100}}, {{100, 100}}},
        {0.25f, {{25, 50}, {125, 150}}, {{50, 75}}},
    };
    manager.controlPoints = fixtures::ThreePoints();
    manager.showShells = true;
    for (const Case& c : cases) {
        manager.t = c.t;
        manager.Recompute(NLI, 9);
        ASSERT_EQ(manager.shells.size(), 2u);
        EXPECT_EQ(manager.shells[0], c.first) << "t " << c.t;
        EXPECT_EQ(manager.shells[1], c.second) << "t " << c.t;
    }
}

// At t = 0 shell k repeats control points 0 … n − 2 − k, at t = 1 points k + 1 … n − 1.
TEST_F(NLITest, ShellsAtTheEndsRepeatControlPoints) {
    const PointList points = fixtures::Awkward(20);
    manager.controlPoints = points;
    manager.showShells = true;
    for (const float t : {0.0f, 1.0f}) {
        manager.t = t;
        manager.Recompute(NLI, 2);
        ASSERT_EQ(manager.shells.size(), 19u);
        for (std::size_t k = 0; k < 19; ++k) {
            // With 19 - k points in shell k, shell 17 at t = 1 is points 18 and 19.
            const auto begin = points.begin() + (t == 0.0f ? 0 : static_cast<std::ptrdiff_t>(k) + 1);
            EXPECT_EQ(manager.shells[k], PointList(begin, begin + static_cast<std::ptrdiff_t>(19 - k)))
                << "t " << t << " shell " << k;
        }
    }
}

// Shell k point i is NLIPoint(i, i + k + 1, t), and the last shell's point is
// the curve point that the sampling loop produces at the same parameter.
TEST_F(NLITest, ShellsAreTheSubRangesOfTheRecursion) {
    manager.controlPoints = fixtures::Awkward(9);
    manager.showShells = true;
    // Repeats the sampling loop's float rounding; 11.0f / 36.0f could differ in the last bit and
    // break the exact comparison below. Sample 0 comes before any addition, so eleven additions
    // lead to displayPoints[11].
    float s = 0.0f;
    const float step = static_cast<float>(1.0 / 36.0);
    for (int i = 0; i < 11; ++i) {
        s = static_cast<float>(static_cast<double>(s) + static_cast<double>(step));
    }
    manager.t = s;
    manager.Recompute(NLI, 9);
    ASSERT_EQ(manager.shells.size(), 8u);
    for (std::uint32_t k = 0; k < 8; ++k) {
        ASSERT_EQ(manager.shells[k].size(), 8u - k);
        for (std::uint32_t i = 0; i < 8 - k; ++i) {
            EXPECT_EQ(manager.shells[k][i], manager.NLIPoint(i, i + k + 1, s)) << "shell " << k << " point " << i;
        }
    }
    EXPECT_EQ(manager.shells.back().front(), manager.displayPoints[11]);
}

TEST_F(NLITest, ShellsAreOptionalAndLeaveTheCurveAlone) {
    manager.controlPoints = fixtures::Awkward(7);
    manager.t = 0.37f;
    manager.showShells = true;
    manager.Recompute(NLI, 5);
    const PointList withShells = manager.displayPoints;
    // The same manager runs again, so shells left from the first run must be dropped.
    manager.showShells = false;
    manager.Recompute(NLI, 5);
    EXPECT_TRUE(manager.shells.empty());
    EXPECT_EQ(manager.displayPoints, withShells);
}

TEST(LerpPolygonTest, ShorterByOnePointAndEmptyBelowTwo) {
    EXPECT_TRUE(LerpPolygon({}, 0.5f).empty());
    EXPECT_TRUE(LerpPolygon({{3, 4}}, 0.5f).empty());
    // Each neighbouring pair gives one point: from (10, 20) to (30, 20), x = 10 + 0.75 · 20 = 25.
    EXPECT_EQ(LerpPolygon({{0, 0}, {10, 20}, {30, 20}}, 0.75f), (PointList{{7.5f, 15}, {25, 20}}));
}

}  // namespace
