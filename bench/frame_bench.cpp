// One pass of the frame loop while a control point is dragged: the whole
// program (WinMain) through the headless backend, with 20 control points at
// detail 9, recompute, drawing and present included.
//
// A pass cannot be timed from outside the loop, so each measurement runs the
// program twice with the same script except for the length of the drag; the
// difference of the two run times, divided by the extra passes, is the time
// of one dragging pass.

#include <windows.h>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "tests/support/curve_fixtures.h"
#include "tests/support/program_script.h"

namespace {

constexpr int kWarmUpPasses = 5;
constexpr int kMeasuredPasses = 100;

// Keeps the program's standard output (its start-up lines, the binomial
// table) out of the report while it runs.
class QuietStdout {
public:
    QuietStdout() : saved_(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_;
};

// Places 20 points, selects the algorithm, then drags point 0 through
// `dragPasses` passes, each with the pointer somewhere new, and closes.
void ScriptDrag(UINT algorithmCommand, int dragPasses) {
    headless::Activate();
    const PointList points = fixtures::Twenty();
    ClickEach(points);
    ChooseMenuItem(kAlgorithmMenu, algorithmCommand);
    headless::EndPass();
    const int x = static_cast<int>(points[0].x);
    const int y = static_cast<int>(points[0].y);
    headless::RightDown(x, y);
    headless::EndPass();
    for (int pass = 0; pass < dragPasses; ++pass) {
        headless::PointerMotion(x + 5 + pass % 50, y + 5 + pass % 37);
        headless::EndPass();
    }
    headless::RightUp(x + 5, y + 5);
    headless::EndPass();
    CloseInNextPass();
}

double SecondsToRun(UINT algorithmCommand, int dragPasses) {
    ScriptDrag(algorithmCommand, dragPasses);
    const QuietStdout quiet;
    const auto start = std::chrono::steady_clock::now();
    WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DragFrame(benchmark::State& state) {
    const UINT command = kAlgorithmCommands[state.range(0)];
    double best = 1e30;
    for (auto _ : state) {
        const double shortRun = SecondsToRun(command, kWarmUpPasses);
        const double longRun = SecondsToRun(command, kWarmUpPasses + kMeasuredPasses);
        const double perPass = std::max(0.0, (longRun - shortRun) / kMeasuredPasses);
        state.SetIterationTime(perPass);
        best = std::min(best, perPass);
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["points"] = static_cast<double>(fixtures::Twenty().size());
}

}  // namespace

BENCHMARK(BM_DragFrame)
    ->ArgName("algorithm")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
