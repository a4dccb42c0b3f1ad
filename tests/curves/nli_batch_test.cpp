#include <cstring>
#include <vector>

#if defined(__linux__)
#include <dirent.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#endif

#include "curve_test.h"
#include "curves/nli_engine/nli_batch.h"
#include "curves/nli_engine/nli_pool.h"

namespace {

using nli_batch::Isa;

std::vector<Isa> SupportedIsas() {
    std::vector<Isa> isas;
    for (const Isa isa : {Isa::Baseline, Isa::Avx2}) {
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
    nli_batch::Evaluate(isa, points.data(), static_cast<std::uint32_t>(points.size()), samples.data(), samples.size(),
                        result.data());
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
                    ASSERT_TRUE(SameBits(batch[i], expected[i])) << "isa " << static_cast<int>(isa) << ", " << n
                                                                 << " points, detail " << detail << ", sample " << i;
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

#if ONDREL_NLI_POOL_THREADS

// A pool of one thread (the caller alone), two, and the most threads, against
// the kernel on one thread: every curve size (the small ones stay on the
// calling thread) at every detail, and coordinates of every kind through each
// instruction set at the smallest and the largest spread curve.
TEST(NLIPoolTest, SameBitsAsOneThreadForEveryCountDetailAndThreadCount) {
    struct Case {
        PointList points;
        int detail;
        Isa isa;
    };
    std::vector<Case> cases;
    for (std::size_t n = 3; n <= 20; ++n) {
        for (int detail = 1; detail <= 9; ++detail) {
            cases.push_back({fixtures::Awkward(n), detail, nli_batch::Widest()});
        }
    }
    for (const std::size_t n : {nli_pool::kMinSpreadLevels + 1, std::uint32_t{20}}) {
        for (const Isa isa : SupportedIsas()) {
            cases.push_back({Extremes(n), 9, isa});
        }
    }
    const unsigned threadCounts[] = {1u, 2u, nli_pool::kMaxThreads};
    nli_pool::Pool pools[] = {nli_pool::Pool(threadCounts[0]), nli_pool::Pool(threadCounts[1]),
                              nli_pool::Pool(threadCounts[2])};
    for (const Case& c : cases) {
        const std::uint32_t count = static_cast<std::uint32_t>(c.points.size());
        const std::vector<float> samples = Samples(c.detail);
        std::vector<Point2> oneThread(samples.size());
        nli_batch::Evaluate(c.isa, c.points.data(), count, samples.data(), samples.size(), oneThread.data());
        for (std::size_t p = 0; p < std::size(pools); ++p) {
            std::vector<Point2> spread(samples.size());
            pools[p].Evaluate(c.isa, c.points.data(), count, samples.data(), samples.size(), spread.data());
            ASSERT_EQ(std::memcmp(spread.data(), oneThread.data(), samples.size() * sizeof(Point2)), 0)
                << threadCounts[p] << " threads, isa " << static_cast<int>(c.isa) << ", " << count << " points, detail "
                << c.detail;
        }
    }
}

// A worker that the system holds up after taking a subtree: the caller
// evaluates that subtree itself and returns the same bits without waiting for
// it, while the caller's input may change at once; the next curve waits for
// the worker, whose late result is dropped, and is exact as well.
TEST(NLIPoolTest, CallerTakesOverTheSubtreeOfAHeldUpWorker) {
    const std::vector<float> samples = Samples(9);
    const auto oneThread = [&](const PointList& points) {
        std::vector<Point2> out(samples.size());
        nli_batch::Evaluate(nli_batch::Widest(), points.data(), static_cast<std::uint32_t>(points.size()),
                            samples.data(), samples.size(), out.data());
        return out;
    };
    const auto spread = [&](nli_pool::Pool& pool, const PointList& points) {
        std::vector<Point2> out(samples.size());
        pool.Evaluate(nli_batch::Widest(), points.data(), static_cast<std::uint32_t>(points.size()), samples.data(),
                      samples.size(), out.data());
        return out;
    };
    PointList points = fixtures::Awkward(20);
    const std::vector<Point2> expected = oneThread(points);
    nli_pool::Pool pool(2);
    struct Release {
        nli_pool::Pool& pool;
        ~Release() { pool.HoldWorkers(false); }
    } release{pool};
    pool.HoldWorkers(true);
    // The worker may wake only after the caller has taken every subtree; a
    // few curves give it the chance to take one.
    for (int curve = 0; curve < 100 && pool.subtreesTakenOver() == 0; ++curve) {
        ASSERT_EQ(std::memcmp(spread(pool, points).data(), expected.data(), samples.size() * sizeof(Point2)), 0)
            << "curve " << curve;
    }
    ASSERT_GT(pool.subtreesTakenOver(), 0u);
    for (Point2& point : points) {
        point = {point.y, point.x};
    }
    pool.HoldWorkers(false);
    EXPECT_EQ(std::memcmp(spread(pool, points).data(), oneThread(points).data(), samples.size() * sizeof(Point2)), 0);
}

// One thread starts no worker; more are capped.
TEST(NLIPoolTest, WorkerThreads) {
    const struct {
        unsigned threads;
        std::size_t workers;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}, {nli_pool::kMaxThreads + 10, nli_pool::kMaxThreads - 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(nli_pool::Pool(c.threads).workerCount(), c.workers) << c.threads << " threads";
    }
    EXPECT_GE(nli_pool::DefaultThreadCount(), 1u);
    EXPECT_LE(nli_pool::DefaultThreadCount(), nli_pool::kMaxThreads);
}

#if defined(__linux__)
// The signal mask of each thread of this process other than the main one,
// from /proc (bit n − 1 set: signal n blocked).
std::vector<unsigned long long> OtherThreadsBlockedSignals() {
    std::vector<unsigned long long> masks;
    DIR* tasks = opendir("/proc/self/task");
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == getpid()) {
            continue;
        }
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) == 0) {
                masks.push_back(std::stoull(line.substr(7), nullptr, 16));
            }
        }
    }
    closedir(tasks);
    return masks;
}

// A signal sent to the process (Ctrl+C, a hang-up) reaches the program's own
// thread, never a worker.
TEST(NLIPoolTest, WorkersBlockTheSignalsSentToTheProcess) {
    nli_pool::Pool pool(4);
    const std::vector<unsigned long long> masks = OtherThreadsBlockedSignals();
    // Other pools of this process (the one of ComputeNLI) have workers too.
    ASSERT_GE(masks.size(), pool.workerCount());
    for (const unsigned long long mask : masks) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGUSR1}) {
            EXPECT_NE(mask & (1ull << (signal - 1)), 0u) << "signal " << signal;
        }
    }
}
#endif

#endif

}  // namespace
