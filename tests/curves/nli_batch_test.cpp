#include <cstring>
#include <vector>

#include "curve_fixtures.h"
#include "curves/nli_batch.h"

namespace {

using nli_batch::Isa;

std::vector<Isa> SupportedIsas() {
    std::vector<Isa> isas;
    for (const Isa isa : {Isa::Baseline, Isa::Avx2, Isa::Avx512}) {
        if (nli_batch::IsSupported(isa)) {
            isas.push_back(isa);
        }
    }
    return isas;
}

bool SameBits(const Point2& a, const Point2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The sample parameters of ComputeNLI at `detail`.
std::vector<float> Samples(int detail) {
    const float step = static_cast<float>(1.0 / (4.0 * detail));
    std::vector<float> samples;
    float s = 0.0f;
    do {
        samples.push_back(s);
        s = static_cast<float>(static_cast<double>(s) + static_cast<double>(step));
    } while (s < 1.0f);
    return samples;
}

// NLIPoint(0, n − 1, t) by the triangle of shells: every sub-range once, with
// the same blends as the recursion, so equal to it in every bit (the shell
// tests check that) at a fraction of the cost.
Point2 TriangleApex(const PointList& points, float t) {
    PointList current = points;
    while (current.size() > 1) {
        current = LerpPolygon(current, t);
    }
    return current.front();
}

std::vector<Point2> Batch(Isa isa, const PointList& points, const std::vector<float>& samples) {
    std::vector<Point2> result(samples.size());
    nli_batch::Evaluate(isa, points.data(), static_cast<std::uint32_t>(points.size()), samples.data(),
                        samples.size(), result.data());
    return result;
}

// Coordinates of every kind a float can hold: negative, tiny enough that
// blends fall to subnormals, negative zero, and large.
PointList Extremes(std::size_t n) {
    const float values[] = {-0.0f, 1e-38f, -3.5e-39f, 7.25f, -123.456f, 3e38f, -2.9e38f, 0.0f, 1e-45f, 640.1f};
    PointList points;
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back({values[i % 10], values[(i * 7 + 3) % 10]});
    }
    return points;
}

TEST(NLIBatchTest, WidestInstructionSetIsSupported) {
    EXPECT_TRUE(nli_batch::IsSupported(Isa::Baseline));
    EXPECT_TRUE(nli_batch::IsSupported(nli_batch::Widest()));
}

// Every control-point count a curve may have, every detail level, each
// instruction set the processor runs. The reference is NLIPoint itself up to
// 16 points; above, where one sample costs up to half a million blends, the
// triangle gives the same bits faster (the test below checks NLIPoint at the
// largest case once).
TEST(NLIBatchTest, EqualsNLIPointForEveryCountAndDetail) {
    Math_Manager manager;
    for (std::size_t n = 3; n <= 20; ++n) {
        manager.controlPoints = fixtures::Awkward(n);
        for (int detail = 1; detail <= 9; ++detail) {
            const std::vector<float> samples = Samples(detail);
            std::vector<Point2> expected;
            for (const float s : samples) {
                expected.push_back(n <= 16 ? manager.NLIPoint(0, static_cast<std::uint32_t>(n - 1), s)
                                           : TriangleApex(manager.controlPoints, s));
            }
            for (const Isa isa : SupportedIsas()) {
                const std::vector<Point2> batch = Batch(isa, manager.controlPoints, samples);
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    ASSERT_TRUE(SameBits(batch[i], expected[i]))
                        << "isa " << static_cast<int>(isa) << ", " << n << " points, detail " << detail
                        << ", sample " << i;
                }
            }
        }
    }
}

// Through Recompute, against NLIPoint, at 20 points and detail 9.
TEST(NLIBatchTest, RecomputeEqualsNLIPointAtTheLargestCurve) {
    Math_Manager manager;
    manager.controlPoints = fixtures::Awkward(20);
    manager.Recompute(NLI, 9);
    const std::vector<float> samples = Samples(9);
    ASSERT_EQ(manager.displayPoints.size(), samples.size() + 1);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(SameBits(manager.displayPoints[i], manager.NLIPoint(0, 19, samples[i]))) << "sample " << i;
    }
}

TEST(NLIBatchTest, ExactForEveryKindOfFloat) {
    for (const Isa isa : SupportedIsas()) {
        for (const std::size_t n : {3, 4, 11}) {
            const PointList points = Extremes(n);
            const std::vector<float> samples = Samples(9);
            const std::vector<Point2> batch = Batch(isa, points, samples);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                EXPECT_TRUE(SameBits(batch[i], TriangleApex(points, samples[i])))
                    << "isa " << static_cast<int>(isa) << ", " << n << " points, sample " << i;
            }
        }
    }
}

// More control points than a curve may hold recurse past the compiled
// depths, and details above 16 need more than one batch of samples. Recompute
// serves neither, so ComputeNLI is called directly.
TEST(NLIBatchTest, BeyondTheUsualLimits) {
    Math_Manager manager;
    for (const std::size_t n : {21, 22}) {
        manager.controlPoints = fixtures::Awkward(n);
        manager.displayPoints.clear();
        manager.ComputeNLI(1);
        const std::vector<float> samples = Samples(1);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            EXPECT_TRUE(SameBits(manager.displayPoints[i], TriangleApex(manager.controlPoints, samples[i])))
                << n << " points, sample " << i;
        }
    }
    manager.controlPoints = fixtures::Awkward(6);
    for (const int detail : {16, 17, 40}) {
        manager.displayPoints.clear();
        manager.ComputeNLI(detail);
        const std::vector<float> samples = Samples(detail);
        ASSERT_EQ(manager.displayPoints.size(), samples.size() + 1) << "detail " << detail;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            EXPECT_TRUE(SameBits(manager.displayPoints[i], TriangleApex(manager.controlPoints, samples[i])))
                << "detail " << detail << ", sample " << i;
        }
    }
}

}  // namespace
