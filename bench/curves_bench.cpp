// Recompute of each algorithm, and nested linear interpolation against its
// straightforward baseline: one sample at a time through NLIPoint.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "curves/math_manager.h"

namespace {

// Control points spread over the window, as a user places them.
PointList ControlPoints(int count) {
    PointList points;
    for (int i = 0; i < count; ++i) {
        const float k = static_cast<float>(i);
        points.push_back({20.5f + 31.25f * k, 240.25f + ((i % 2 == 0) ? -170.5f : 150.75f) * (1.0f - k / 40.0f)});
    }
    return points;
}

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
    manager->controlPoints = ControlPoints(controlPointCount);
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

// Baseline and fast path timed alternately in the same run, so that both see
// the same machine; the counters are the best time of each (µs per call, over
// batches of at least about 200 µs) and their ratio.
void BM_NLIBaselineVsFast(benchmark::State& state) {
    const int detail = static_cast<int>(state.range(1));
    Math_Manager& manager = Manager(static_cast<int>(state.range(0)));
    const auto baseline = [&] { BaselineComputeNLI(manager, detail); };
    const auto fast = [&] { manager.Recompute(NLI, detail); };
    const int calls = std::max(1, static_cast<int>(200.0 / TimePerCall(1, baseline)));
    double bestBaseline = 1e30;
    double bestFast = 1e30;
    for (auto _ : state) {
        bestBaseline = std::min(bestBaseline, TimePerCall(calls, baseline));
        bestFast = std::min(bestFast, TimePerCall(calls, fast));
    }
    state.counters["baseline_us"] = bestBaseline;
    state.counters["fast_us"] = bestFast;
    state.counters["speedup"] = bestBaseline / bestFast;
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

BENCHMARK(BM_Recompute)->ArgNames({"algorithm", "points", "detail"})->Apply(RecomputeArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NLIBaselineVsFast)
    ->ArgNames({"points", "detail"})
    ->ArgsProduct({{3, 10, 20}, {1, 5, 9}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
