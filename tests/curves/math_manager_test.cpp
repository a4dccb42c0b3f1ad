#include <cstdio>
#include <limits>
#include <string>

#include "curve_test.h"

namespace {

std::string CapturedOutput() {
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(MathManagerTest, StartsEmptyAtHalfWithoutShellsAndSaysSo) {
    testing::internal::CaptureStdout();
    const Math_Manager manager;
    EXPECT_EQ(CapturedOutput(), "Math Manager Started...\n");
    EXPECT_FALSE(manager.showShells);
    EXPECT_EQ(manager.t, 0.5f);
    EXPECT_TRUE(manager.pascalTriangle.empty());
    EXPECT_TRUE(manager.controlPoints.empty());
    EXPECT_TRUE(manager.displayPoints.empty());
    EXPECT_TRUE(manager.shells.empty());
}

using RecomputeTest = CurveTest;

TEST_F(RecomputeTest, TooFewControlPointsClearAStaleCurve) {
    manager.showShells = true;
    for (std::size_t count = 0; count < 3; ++count) {
        SCOPED_TRACE(count);
        manager.controlPoints = fixtures::ThreePoints();
        manager.Recompute(NLI, 9);
        ASSERT_FALSE(manager.displayPoints.empty());
        ASSERT_FALSE(manager.shells.empty());
        manager.controlPoints.resize(count);
        manager.Recompute(NLI, 9);
        EXPECT_TRUE(manager.displayPoints.empty());
        EXPECT_TRUE(manager.shells.empty());
    }
}

TEST_F(RecomputeTest, UnknownAlgorithmLeavesBothListsEmpty) {
    manager.controlPoints = fixtures::ThreePoints();
    manager.showShells = true;
    manager.Recompute(NLI, 9);
    manager.Recompute(static_cast<CurveAlgorithm>(3), 9);
    EXPECT_TRUE(manager.displayPoints.empty());
    EXPECT_TRUE(manager.shells.empty());
}

// Detail 0 computes as detail 1; so does a negative detail, which would
// otherwise step the parameter away from 1 forever.
TEST_F(RecomputeTest, DetailBelowOneComputesAsOne) {
    manager.controlPoints = fixtures::Worked4();
    for (const CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
        SCOPED_TRACE(algorithm);
        manager.Recompute(algorithm, 1);
        const PointList atOne = manager.displayPoints;
        for (const int detail : {0, -1, -1000}) {
            manager.Recompute(algorithm, detail);
            EXPECT_EQ(manager.displayPoints, atOne) << "detail " << detail;
        }
    }
}

// A detail above 9, reachable only by direct calls, computes as 9: each step
// further would double a subdivided curve, and seven times the detail
// overflows BB-Form's sample count.
TEST_F(RecomputeTest, DetailAboveNineComputesAsNine) {
    manager.controlPoints = fixtures::Worked4();
    for (const CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
        SCOPED_TRACE(algorithm);
        manager.Recompute(algorithm, 9);
        const PointList atNine = manager.displayPoints;
        for (const int detail : {10, 64, std::numeric_limits<int>::max()}) {
            manager.Recompute(algorithm, detail);
            EXPECT_EQ(manager.displayPoints, atNine) << "detail " << detail;
        }
    }
}

// The binomial table covers curves of up to 20 points: a 21st, reachable only
// by direct edits, leaves the lists empty, as too few points do, instead of
// reading past the table (BB-Form) or doubling the recursion (NLI).
TEST_F(RecomputeTest, MoreControlPointsThanTheTableCoversComputeNothing) {
    manager.showShells = true;
    for (const CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
        SCOPED_TRACE(algorithm);
        manager.controlPoints = fixtures::Twenty();
        manager.Recompute(algorithm, 9);
        ASSERT_FALSE(manager.displayPoints.empty());
        manager.controlPoints.push_back({320, 240});
        manager.Recompute(algorithm, 9);
        EXPECT_TRUE(manager.displayPoints.empty());
        EXPECT_TRUE(manager.shells.empty());
    }
}

TEST_F(RecomputeTest, OnlyNLIBuildsShells) {
    manager.controlPoints = fixtures::ThreePoints();
    manager.showShells = true;
    for (const CurveAlgorithm algorithm : {BBForm, MidpointSubdivision}) {
        manager.Recompute(NLI, 9);
        ASSERT_EQ(manager.shells.size(), 2u);
        manager.Recompute(algorithm, 9);
        EXPECT_TRUE(manager.shells.empty()) << algorithm;
    }
}

// A drag recomputes every frame; the curve's storage is kept, not reallocated.
TEST_F(RecomputeTest, KeepsTheCapacityOfTheDisplayPoints) {
    manager.controlPoints = fixtures::Twenty();
    for (const CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
        SCOPED_TRACE(algorithm);
        manager.Recompute(algorithm, 9);
        const Point2* storage = manager.displayPoints.data();
        manager.controlPoints[7].x += 3.25f;
        manager.Recompute(algorithm, 9);
        EXPECT_EQ(manager.displayPoints.data(), storage);
        manager.Recompute(algorithm, 1);
        EXPECT_EQ(manager.displayPoints.data(), storage);
    }
}

TEST(FindNearestControlPointTest, NearestWithLowestIndexWinningTies) {
    struct Case {
        PointList points;
        Point2 position;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {{{10, 10}, {20, 10}}, {15, 10}, 0},  // both 5 away
        {{{10, 10}, {20, 10}}, {16, 10}, 1},
        {{{0, 0}, {50, 50}, {90, 10}, {300.5f, 200.25f}, {300.5f, 200.25f}}, {300.5f, 200.25f}, 3},
        {{}, {5, 5}, 0},
        {{{2e9f, 0}, {3e9f, 0}}, {4e9f, 0}, 0},  // a point 1e9 or more away is never chosen
    };
    for (const Case& c : cases) {
        Math_Manager manager;
        manager.controlPoints = c.points;
        EXPECT_EQ(manager.FindNearestControlPoint(c.position), c.expected)
            << "position (" << c.position.x << ", " << c.position.y << ")";
    }
}

TEST(PrintTest, ControlPointsOnOneLineTruncatedTowardZero) {
    Math_Manager manager;
    testing::internal::CaptureStdout();
    manager.PrintControlPoints();
    manager.controlPoints = {{12.9f, 7.2f}, {-0.5f, 480.0f}, {-3.9f, 0.99f}};
    manager.PrintControlPoints();
    EXPECT_EQ(CapturedOutput(), "\nP0: (12,7), P1: (0,480), P2: (-3,0)\n");
}

TEST(PrintTest, DisplayPointsOnePerLineThenTheCount) {
    Math_Manager manager;
    testing::internal::CaptureStdout();
    manager.PrintDisplayPoints();
    manager.displayPoints = {{0, 0}, {50.75f, 75.5f}, {-1.5f, 199.999f}};
    manager.PrintDisplayPoints();
    EXPECT_EQ(CapturedOutput(),
              "Number of display points: 0\n"
              "P0: (0,0),\n"
              "P1: (50,75),\n"
              "P2: (-1,199),\n"
              "Number of display points: 3\n");
}

// Points set directly may lie beyond the int range, or be no number at all;
// printing saturates, and prints 0 for a NaN.
TEST(PrintTest, CoordinatesBeyondIntRangeSaturateAndNaNPrintsZero) {
    Math_Manager manager;
    manager.controlPoints = {{3e9f, -3e9f}, {std::numeric_limits<float>::quiet_NaN(), 1.5f}};
    testing::internal::CaptureStdout();
    manager.PrintControlPoints();
    EXPECT_EQ(CapturedOutput(), "P0: (2147483647,-2147483648), P1: (0,1)\n");
}

}  // namespace
