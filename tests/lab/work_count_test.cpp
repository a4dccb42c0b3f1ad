// The lab's work formulas against the counts of the real curve code, built
// with its counters on, for a few sizes and detail levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "curves/math_manager.h"
#include "curves/work_count.h"
#include "lab/measurement/sample_parameters.h"
#include "lab/measurement/work_formulas.h"

namespace {

PointList Polygon(std::size_t n) {
    PointList points;
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back({40.0f + 31.0f * static_cast<float>(i), (i % 2 != 0) ? 90.0f : 410.0f});
    }
    return points;
}

// The model announces itself on standard output; the test keeps that quiet.
std::unique_ptr<Math_Manager> QuietModel() {
    testing::internal::CaptureStdout();
    auto model = std::make_unique<Math_Manager>();
    model->GeneratePascalsTriangle();
    testing::internal::GetCapturedStdout();
    return model;
}

void ExpectSameWork(const CurveWork& counted, const CurveWork& predicted) {
    EXPECT_EQ(counted.blends, predicted.blends);
    EXPECT_EQ(counted.multiplications, predicted.multiplications);
    EXPECT_EQ(counted.powCalls, predicted.powCalls);
    EXPECT_EQ(counted.splits, predicted.splits);
}

struct Size {
    std::size_t points;
    int detail;
};

class WorkCounts : public testing::TestWithParam<Size> {};

TEST_P(WorkCounts, BBFormAndSubdivisionAsCounted) {
    const auto owned = QuietModel();
    Math_Manager& model = *owned;
    model.controlPoints = Polygon(GetParam().points);
    for (CurveAlgorithm algorithm : {BBForm, MidpointSubdivision}) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        CountedCurveWork() = CurveWork{};
        model.Recompute(algorithm, GetParam().detail);
        ExpectSameWork(CountedCurveWork(), lab::PredictedWork(algorithm, model.controlPoints.size(),
                                                              model.displayPoints.size(), GetParam().detail));
    }
}

// The batch kernel blends each sample exactly as NLIPoint does (its own tests
// hold it to the same bits); NLIPoint is the counted path.
TEST_P(WorkCounts, NestedInterpolationAsCountedThroughNLIPoint) {
    const auto owned = QuietModel();
    Math_Manager& model = *owned;
    model.controlPoints = Polygon(GetParam().points);
    model.Recompute(NLI, GetParam().detail);
    const std::vector<float> parameters = lab::SampleParameters(NLI, GetParam().detail);
    ASSERT_EQ(parameters.size() + 1, model.displayPoints.size());

    CountedCurveWork() = CurveWork{};
    const auto last = static_cast<std::uint32_t>(model.controlPoints.size() - 1);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Point2 p = model.NLIPoint(0, last, parameters[i]);
        EXPECT_EQ(std::memcmp(&p, &model.displayPoints[i], sizeof p), 0) << "sample " << i;
    }
    ExpectSameWork(CountedCurveWork(),
                   lab::PredictedWork(NLI, model.controlPoints.size(), model.displayPoints.size(), GetParam().detail));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorkCounts,
                         testing::Values(Size{3, 1}, Size{3, 2}, Size{4, 9}, Size{7, 5}, Size{12, 3}));

// The BB-Form's sample parameters are the ones its points were taken at.
TEST(SampleParameters, BBFormPointsAreTakenAtThem) {
    const auto owned = QuietModel();
    Math_Manager& model = *owned;
    model.controlPoints = Polygon(5);
    for (int detail = 1; detail <= 9; ++detail) {
        model.Recompute(BBForm, detail);
        const std::vector<float> parameters = lab::SampleParameters(BBForm, detail);
        ASSERT_EQ(parameters.size() + 1, model.displayPoints.size()) << "detail " << detail;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const Point2 p = model.BBFormPoint(parameters[i]);
            EXPECT_EQ(std::memcmp(&p, &model.displayPoints[i], sizeof p), 0) << "detail " << detail << " sample " << i;
        }
    }
}

}  // namespace
