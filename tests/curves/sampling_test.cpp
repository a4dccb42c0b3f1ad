#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "curves/sampling.h"

namespace {

std::vector<float> Visited(float step) {
    std::vector<float> visited;
    ForEachSampleBelowOne(step, [&](float s) { visited.push_back(s); });
    return visited;
}

TEST(SamplingTest, AccumulatesInFloatWhileBelowOne) {
    EXPECT_EQ(Visited(0.25f), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    const std::vector<float> twelfths = Visited(static_cast<float>(1.0 / 12.0));
    ASSERT_EQ(twelfths.size(), 13u);
    EXPECT_EQ(twelfths.back(), 1.0f - std::ldexp(1.0f, -23));
}

// A step that cannot move the accumulator any more, or one that is not
// positive, would repeat its last sample forever.
TEST(SamplingTest, EndsWhereTheAccumulatorStopsGrowing) {
    std::size_t count = 0;
    float last = 0.0f;
    ForEachSampleBelowOne(std::ldexp(1.0f, -30), [&](float s) {
        ++count;
        last = s;
    });
    EXPECT_EQ(count, (std::size_t{1} << 24) + 1);  // k · 2^-30 for k = 0 … 2^24
    EXPECT_EQ(last, std::ldexp(1.0f, -6));

    for (const float step : {0.0f, -0.25f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(Visited(step), std::vector<float>{0.0f}) << "step " << step;
    }
}

}  // namespace
