// One Recompute under NLI at detail 9 with 20 control points and the shells
// on, as a right-drag does in every pass; built natively and for WebAssembly
// so that scripts/bench-web can set the two side by side in one run.
// Prints the median and the fastest of the timed rounds, in milliseconds.
#include "curves/math_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

int main() {
    constexpr int kRounds = 41;
    constexpr int kRecomputesPerRound = 10;
    Math_Manager curves;
    curves.showShells = true;
    curves.t = 0.5f;
    for (int i = 0; i < 20; ++i)
        curves.controlPoints.push_back(
            {static_cast<float>(40 + 28 * i), static_cast<float>(240 + 180 * std::sin(i * 0.9))});

    std::vector<double> rounds;
    std::size_t sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRecomputesPerRound; ++i) {
            curves.controlPoints[static_cast<std::size_t>(i)].x += 0.25f;  // a drag moves a point each pass
            curves.Recompute(CurveAlgorithm::NLI, 9);
            sink += curves.displayPoints.size();
        }
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        rounds.push_back(elapsed.count() / kRecomputesPerRound);
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("NLI 20 points, detail 9: median %.3f ms, fastest %.3f ms per Recompute (%zu display points)\n",
                rounds[rounds.size() / 2], rounds.front(), sink / (kRounds * kRecomputesPerRound));
    return 0;
}
