/*
 * Checks curves made by repeatedly splitting a control polygon at midpoints, both through
 * Recompute, which leaves its result in displayPoints, and through direct calls of Subdivide and
 * MidpointPolygon. From level 2 up the two routes split equally often; at level 1 Recompute gives
 * the control polygon itself, while Subdivide already splits once. Expected points come from
 * worked lists, from NLIPoint and from a plain recursive construction kept here. Points are
 * compared exactly, so even a change in rounding fails.
 */
#include <cmath>

#include "curve_test.h"

namespace {

using MidpointSubdivisionTest = CurveTest;

// Level 1 is the control polygon; level d ≥ 2 gives 2^d·(n − 1) + 1 points.
TEST_F(MidpointSubdivisionTest, DisplayPointCounts) {
    for (const PointList& points : {fixtures::ThreePoints(), fixtures::Worked4(), fixtures::Twenty()}) {
        const std::size_t n = points.size();
        manager.controlPoints = points;
        for (int level = 1; level <= 9; ++level) {
            SCOPED_TRACE(testing::Message() << n << " points, level " << level);
            manager.Recompute(MidpointSubdivision, level);
            // Each split doubles the pieces, and neighbouring pieces share an end point. Four
            // points at level 2 give 4 * 3 + 1 = 13. Level 1 needs its own case, as the formula
            // would give 7 there instead of the 4 control points.
            const std::size_t expected = level == 1 ? n : (std::size_t{1} << level) * (n - 1) + 1;
            ASSERT_EQ(manager.displayPoints.size(), expected);
            EXPECT_EQ(manager.displayPoints.front(), points.front());
            EXPECT_EQ(manager.displayPoints.back(), points.back());
        }
    }
    manager.controlPoints = fixtures::Twenty();
    manager.Recompute(MidpointSubdivision, 9);
    EXPECT_EQ(manager.displayPoints.size(), 9729u);
}

TEST_F(MidpointSubdivisionTest, WorkedCubic) {
    manager.controlPoints = fixtures::Worked4();
    manager.Recompute(MidpointSubdivision, 1);
    EXPECT_EQ(manager.displayPoints, fixtures::Worked4());

    // One split gives two halves of four points that share the apex (300, 175), hence 7 points and
    // not 8.
    EXPECT_EQ(Subdivide(fixtures::Worked4(), 1),
              (PointList{{100, 400}, {150, 250}, {225, 175}, {300, 175}, {375, 175}, {450, 250}, {500, 400}}));

    manager.Recompute(MidpointSubdivision, 2);
    // Both halves above are split once more. Entries 0, 3, 6, 9 and 12 are the ends of the four
    // pieces, and the apex of the first split stays in the middle, at entry 6.
    EXPECT_EQ(manager.displayPoints, (PointList{{100, 400},
                                                {125, 325},
                                                {156.25f, 268.75f},
                                                {190.625f, 231.25f},
                                                {225, 193.75f},
                                                {262.5f, 175},
                                                {300, 175},
                                                {337.5f, 175},
                                                {375, 193.75f},
                                                {409.375f, 231.25f},
                                                {443.75f, 268.75f},
                                                {475, 325},
                                                {500, 400}}));
}

// Every third point of the cubic's subdivision lies on the curve; at these
// dyadic parameters nested interpolation is exact, so the two agree to the bit.
TEST_F(MidpointSubdivisionTest, PiecesMeetOnTheCurve) {
    manager.controlPoints = fixtures::Worked4();
    for (const int level : {2, 3, 5}) {
        manager.Recompute(MidpointSubdivision, level);
        const std::uint32_t pieces = 1u << level;
        for (std::uint32_t k = 0; k <= pieces; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(pieces);
            // A cubic piece has four points and shares its last with the next piece, so piece k
            // starts at entry 3k. At level 2, k = 1 compares entry 3, (190.625, 231.25), with the
            // curve at t = 0.25.
            EXPECT_EQ(manager.displayPoints[3 * k], manager.NLIPoint(0, 3, t)) << "level " << level << " k " << k;
        }
    }
}

TEST_F(MidpointSubdivisionTest, CoincidentAndCollinearPointsAreKept) {
    manager.controlPoints = {{50, 50}, {50, 50}, {50, 50}};
    manager.Recompute(MidpointSubdivision, 3);
    // Equal points are not merged: 8 pieces of a three-point curve still give 8 * 2 + 1 = 17
    // entries.
    EXPECT_EQ(manager.displayPoints, PointList(17, Point2{50, 50}));

    manager.controlPoints = {{0, 10}, {40, 10}, {80, 10}};
    manager.Recompute(MidpointSubdivision, 2);
    EXPECT_EQ(manager.displayPoints,
              (PointList{{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}, {60, 10}, {70, 10}, {80, 10}}));
}

// Subdivide as the construction reads: copies of the lists, one midpoint
// polygon after another, both halves subdivided and joined at the apex.
PointList LiteralSubdivide(const PointList& points, int levels) {
    // Needs at least one point and a level of 1 or more: an empty list has no front, and the
    // countdown ends only on reaching exactly 1.
    PointList current = points;
    PointList left;
    PointList right;
    while (current.size() > 1) {
        left.push_back(current.front());
        // Last points are put in front because the rounds meet them from the curve's end inwards;
        // this way the right half reads from apex to end, in curve order.
        right.insert(right.begin(), current.back());
        current = MidpointPolygon(current);
    }
    const Point2 apex = current.front();
    left.push_back(apex);
    if (levels == 1) {
        // The right list does not hold the apex yet, so it appears once in the result: n points
        // from the left and n - 1 from the right.
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
    // For further splitting the right half must be a complete polygon of n points, so it gets its
    // own copy of the apex.
    right.insert(right.begin(), apex);
    PointList joined = LiteralSubdivide(left, levels - 1);
    const PointList second = LiteralSubdivide(right, levels - 1);
    // The second half starts with the apex that already ends the first; skipping it avoids a
    // doubled point.
    joined.insert(joined.end(), second.begin() + 1, second.end());
    return joined;
}

// Coordinates whose midpoints round, over every polygon size a curve may have.
TEST_F(MidpointSubdivisionTest, EqualsTheLiteralConstruction) {
    for (const std::size_t n : {3, 5, 12, 20}) {
        manager.controlPoints = fixtures::Awkward(n);
        // Levels start at 2 because at level 1 Recompute does not split. The direct call with
        // level - 1 covers the single split.
        for (const int level : {2, 3, 6, 9}) {
            SCOPED_TRACE(testing::Message() << n << " points, level " << level);
            const PointList expected = LiteralSubdivide(manager.controlPoints, level);
            manager.Recompute(MidpointSubdivision, level);
            EXPECT_EQ(manager.displayPoints, expected);
            EXPECT_EQ(Subdivide(manager.controlPoints, level - 1), LiteralSubdivide(manager.controlPoints, level - 1));
        }
    }
}

TEST(SubdivideTest, OneAndTwoPoints) {
    for (const std::int32_t level : {1, 2, 9, 1000000}) {
        // A lone point has no segment to split, so even a level of a million must return just that
        // point.
        EXPECT_EQ(Subdivide({{7.5f, -3}}, level), (PointList{{7.5f, -3}})) << "level " << level;
    }
    for (const std::int32_t level : {1, 4, 9}) {
        const PointList result = Subdivide({{0, 0}, {512, 1024}}, level);
        const std::uint32_t pieces = 1u << level;
        ASSERT_EQ(result.size(), pieces + 1) << "level " << level;
        for (std::uint32_t k = 0; k <= pieces; ++k) {
            // At most 512 pieces divide a width of 512, so each step is a whole number and the
            // comparison is exact. Level 4 has 16 pieces and a step of 32, which puts point k at
            // (32k, 64k).
            const float step = 512.0f / static_cast<float>(pieces);
            EXPECT_EQ(result[k], (Point2{step * static_cast<float>(k), 2 * step * static_cast<float>(k)}));
        }
    }
}

// Reachable only by direct calls: no input point answers with no points, and a
// level below 1 subdivides once, as level 1 does, rather than recursing forever.
TEST(SubdivideTest, EmptyInputAndLevelsBelowOne) {
    EXPECT_TRUE(Subdivide({}, 3).empty());
    EXPECT_TRUE(Subdivide({}, 0).empty());
    const PointList once = Subdivide(fixtures::Worked4(), 1);
    // The last value is the smallest 32-bit integer, written as a difference because 2147483648
    // does not fit an int before the minus sign applies.
    for (const std::int32_t level : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(Subdivide(fixtures::Worked4(), level), once) << "level " << level;
    }
}

TEST(MidpointPolygonTest, MidpointsAndEmptyBelowTwo) {
    EXPECT_TRUE(MidpointPolygon({}).empty());
    EXPECT_TRUE(MidpointPolygon({{1, 2}}).empty());
    // Three points give two midpoints, always one fewer than the input; LiteralSubdivide relies on
    // this shrinking to reach its apex.
    EXPECT_EQ(MidpointPolygon({{0, 0}, {1, 3}, {-2, 3.5f}}), (PointList{{0.5f, 1.5f}, {-0.5f, 3.25f}}));
}

// Also reachable only by direct calls: each level doubles the result, so a
// level above 9 subdivides nine times instead of growing without bound.
TEST(SubdivideTest, LevelsAboveNineSubdivideNineTimes) {
    // Nine splits of four points give 512 * 3 + 1 = 1537 points; a tenth would give 3073, so the
    // comparison would show it.
    const PointList nine = Subdivide(fixtures::Worked4(), 9);
    for (const std::int32_t level : {10, 64, 2147483647}) {
        EXPECT_EQ(Subdivide(fixtures::Worked4(), level), nine) << "level " << level;
    }
}

}  // namespace
