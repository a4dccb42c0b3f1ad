#include <cmath>

#include "curve_test.h"

namespace {

using BBFormTest = CurveTest;

// Counts and last sampled parameters of the float accumulator, 7 samples per
// detail level; at levels 4, 7 and 8 one extra sample lies just below 1.
TEST_F(BBFormTest, DisplayPointCountsAndLastSamples) {
    struct Row {
        int detail;
        std::size_t displayPoints;
        float lastSample;
    };
    const Row rows[] = {
        {1, 8, 0.857142866f},  {2, 15, 0.928571582f}, {3, 22, 0.952380955f},
        {4, 30, 0.999999821f}, {5, 36, 0.971428573f}, {6, 43, 0.976191044f},
        {7, 51, 0.999999702f}, {8, 58, 0.999999702f}, {9, 64, 0.984126985f},
    };
    for (const PointList& points : {fixtures::ThreePoints(), fixtures::Awkward(11), fixtures::Twenty()}) {
        manager.controlPoints = points;
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << points.size() << " points, detail " << row.detail);
            manager.Recompute(BBForm, row.detail);
            ASSERT_EQ(manager.displayPoints.size(), row.displayPoints);
            EXPECT_EQ(manager.displayPoints.front(), points.front());
            EXPECT_EQ(manager.displayPoints.back(), points.back());
            EXPECT_EQ(manager.displayPoints[row.displayPoints - 2], manager.BBFormPoint(row.lastSample));
        }
    }
}

TEST_F(BBFormTest, ParabolaAtDetailTwo) {
    manager.controlPoints = fixtures::ThreePoints();
    manager.Recompute(BBForm, 2);
    ASSERT_EQ(manager.displayPoints.size(), 15u);
    EXPECT_EQ(manager.displayPoints[7], (Point2{100, 100}));
    EXPECT_EQ(manager.displayPoints[14], (Point2{200, 0}));
}

TEST_F(BBFormTest, ExtraSampleLiesWithinAFractionOfAPixelOfTheEnd) {
    manager.controlPoints = fixtures::Twenty();
    for (const int detail : {4, 7, 8}) {
        manager.Recompute(BBForm, detail);
        const Point2 extra = manager.displayPoints[manager.displayPoints.size() - 2];
        const Point2 end = manager.displayPoints.back();
        EXPECT_LT(std::hypot(extra.x - end.x, extra.y - end.y), 0.01f) << "detail " << detail;
    }
}

// With one control point at (2^19, 0) and the rest at the origin, the point at
// t = 1/2 is exactly the weight 19 choose i / 2^19 times 2^19: row 19 of the table.
TEST_F(BBFormTest, TwentyPointsWeighWithRowNineteen) {
    for (std::size_t i = 0; i < 20; ++i) {
        manager.controlPoints.assign(20, Point2{0, 0});
        manager.controlPoints[i] = {524288.0f, 0};
        EXPECT_EQ(manager.BBFormPoint(0.5f), (Point2{static_cast<float>(manager.pascalTriangle[19][i]), 0}))
            << "point " << i;
    }
}

}  // namespace
