// Recompute of each algorithm; nested linear interpolation spread over the
// pool, on one thread, and as its straightforward baseline (one sample at a
// time through NLIPoint); the pool at each thread count.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "curves/math_manager.h"
#include "curves/nli_engine/nli_batch.h"
#include "curves/nli_engine/nli_pool.h"
#include "curves/sampling.h"
#include "tests/support/curve_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// One Math_Manager as after start-up for all benchmarks, so that its start-up
// lines are printed once, above the table.
Math_Manager& Manager(int controlPointCount) {
    static Math_Manager* manager = [] {
        auto* m = new Math_Manager;
        m->GeneratePascalsTriangle();
        std::fflush(stdout);
        return m;
    }();
    manager->controlPoints = fixtures::Awkward(static_cast<std::size_t>(controlPointCount));
    return *manager;
}

// The plain reading of ComputeNLI: each sample through the scalar recursion.
void BaselineComputeNLI(Math_Manager& manager, int detail) {
    manager.displayPoints.clear();
    const float step = static_cast<float>(1.0 / (4.0 * static_cast<double>(detail)));
    const std::uint32_t last = static_cast<std::uint32_t>(manager.controlPoints.size() - 1);
    float s = 0.0f;
    do {
        manager.displayPoints.push_back(manager.NLIPoint(0, last, s));
        s = static_cast<float>(static_cast<double>(s) + static_cast<double>(step));
    } while (s < 1.0f);
    manager.displayPoints.push_back(manager.controlPoints.back());
}

// The samples of ComputeNLI at `detail` (one batch up to detail 16).
std::vector<float> Samples(int detail) {
    std::vector<float> samples;
    ForEachSampleBelowOne(static_cast<float>(1.0 / (4.0 * static_cast<double>(detail))),
                          [&](float s) { samples.push_back(s); });
    return samples;
}

void BM_Recompute(benchmark::State& state) {
    const CurveAlgorithm algorithm = static_cast<CurveAlgorithm>(state.range(0));
    const int detail = static_cast<int>(state.range(2));
    Math_Manager& manager = Manager(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        manager.Recompute(algorithm, detail);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(manager.displayPoints.size());
}

// Microseconds per call of `compute`, timed over `calls` calls.
template <class Compute>
double TimePerCall(int calls, Compute&& compute) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        compute();
        benchmark::ClobberMemory();
    }
    return Microseconds(Clock::now() - start) / calls;
}

// The plain recursion, the kernel on one thread and Recompute (the pool where
// the curve is large enough) timed alternately in the same run, so that all
// see the same machine; the counters are the best time of each (µs per call,
// over batches of at least about 200 µs of the slowest) and the ratios.
void BM_NLIPoolVsOneThreadVsPlain(benchmark::State& state) {
    const int detail = static_cast<int>(state.range(1));
    Math_Manager& manager = Manager(static_cast<int>(state.range(0)));
    const std::vector<float> samples = Samples(detail);
    std::vector<Point2> out(samples.size());
    const auto count = static_cast<std::uint32_t>(manager.controlPoints.size());
    const auto plain = [&] { BaselineComputeNLI(manager, detail); };
    const auto oneThread = [&] {
        nli_batch::Evaluate(nli_batch::Widest(), manager.controlPoints.data(), count, samples.data(), samples.size(),
                            out.data());
    };
    const auto pool = [&] { manager.Recompute(NLI, detail); };
    const int calls = std::max(1, static_cast<int>(200.0 / TimePerCall(1, plain)));
    double bestPlain = 1e30;
    double bestOneThread = 1e30;
    double bestPool = 1e30;
    for (auto _ : state) {
        bestPlain = std::min(bestPlain, TimePerCall(calls, plain));
        bestOneThread = std::min(bestOneThread, TimePerCall(calls, oneThread));
        bestPool = std::min(bestPool, TimePerCall(calls, pool));
    }
    state.counters["plain_us"] = bestPlain;
    state.counters["one_thread_us"] = bestOneThread;
    state.counters["pool_us"] = bestPool;
    state.counters["pool_vs_1"] = bestOneThread / bestPool;
    state.counters["pool_vs_plain"] = bestPlain / bestPool;
    state.counters["threads"] = nli_pool::DefaultThreadCount();
}

// 20 points at detail 9 through a pool of each thread count, against one
// thread in the same run: where more threads stop helping.
void BM_NLIPoolThreads(benchmark::State& state) {
    const unsigned threads = static_cast<unsigned>(state.range(0));
    const PointList points = fixtures::Awkward(20);
    const std::vector<float> samples = Samples(9);
    std::vector<Point2> out(samples.size());
    nli_pool::Pool one(1);
    nli_pool::Pool many(threads);
    const auto run = [&](nli_pool::Pool& pool) {
        return
            [&] { pool.Evaluate(nli_batch::Widest(), points.data(), 20, samples.data(), samples.size(), out.data()); };
    };
    double bestOne = 1e30;
    double bestMany = 1e30;
    for (auto _ : state) {
        bestOne = std::min(bestOne, TimePerCall(20, run(one)));
        bestMany = std::min(bestMany, TimePerCall(20, run(many)));
    }
    state.counters["one_thread_us"] = bestOne;
    state.counters["pool_us"] = bestMany;
    state.counters["speedup"] = bestOne / bestMany;
}

void RecomputeArguments(benchmark::internal::Benchmark* b) {
    for (const int algorithm : {NLI, BBForm, MidpointSubdivision}) {
        for (const int points : {3, 10, 20}) {
            for (const int detail : {1, 5, 9}) {
                b->Args({algorithm, points, detail});
            }
        }
    }
}

}  // namespace

BENCHMARK(BM_Recompute)
    ->ArgNames({"algorithm", "points", "detail"})
    ->Apply(RecomputeArguments)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NLIPoolVsOneThreadVsPlain)
    ->ArgNames({"points", "detail"})
    ->ArgsProduct({{3, 10, 14, 15, 16, 20}, {1, 9}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NLIPoolThreads)->ArgName("threads")->DenseRange(2, 16, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
