// One Recompute under NLI at detail 9 with 20 control points and the shells
// on, as a right-drag does in every pass; then the batch kernel alone on one
// thread with the baseline instruction set (128-bit vectors of two doubles:
// SSE2 natively, SIMD128 in WebAssembly with SIMD); built natively and for
// WebAssembly so that scripts/bench-web can set them side by side in one run.
// Prints the median and the fastest of the timed rounds, in milliseconds, and
// a hash of the bits of the display points, which every build must share.
#include "curves/math_manager.h"
#include "curves/nli_engine/nli_batch.h"
#include "curves/sampling.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRounds = 41;
constexpr int kCallsPerRound = 10;

Math_Manager TwentyPoints() {
    Math_Manager curves;
    curves.showShells = true;
    curves.t = 0.5f;
    for (int i = 0; i < 20; ++i)
        curves.controlPoints.push_back(
            {static_cast<float>(40 + 28 * i), static_cast<float>(240 + 180 * std::sin(i * 0.9))});
    return curves;
}

// Median and fastest of the rounds, in milliseconds a call.
template <typename Call>
std::pair<double, double> Time(Call call) {
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCallsPerRound; ++i) call(i);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        rounds.push_back(elapsed.count() / kCallsPerRound);
    }
    std::sort(rounds.begin(), rounds.end());
    return {rounds[rounds.size() / 2], rounds.front()};
}

// FNV-1a over the bytes of the points.
std::uint64_t Hash(const PointList& points) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const Point2& point : points) {
        unsigned char bytes[sizeof point];
        std::memcpy(bytes, &point, sizeof point);
        for (const unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

int main() {
    Math_Manager reference = TwentyPoints();
    reference.Recompute(CurveAlgorithm::NLI, 9);

    Math_Manager curves = TwentyPoints();
    std::size_t sink = 0;
    const auto [median, fastest] = Time([&](int i) {
        curves.controlPoints[static_cast<std::size_t>(i)].x += 0.25f;  // a drag moves a point each pass
        curves.Recompute(CurveAlgorithm::NLI, 9);
        sink += curves.displayPoints.size();
    });
    std::printf("NLI 20 points, detail 9: median %.3f ms, fastest %.3f ms per Recompute (%zu display points)\n",
                median, fastest, sink / (kRounds * kCallsPerRound));

    // The 36 samples of detail 9 through the kernel, as ComputeNLI gathers them.
    std::vector<float> params;
    ForEachSampleBelowOne(static_cast<float>(1.0 / 36.0), [&](float s) { params.push_back(s); });
    std::vector<Point2> out(params.size());
    const auto [kernelMedian, kernelFastest] = Time([&](int) {
        nli_batch::Evaluate(nli_batch::Isa::Baseline, reference.controlPoints.data(), 20, params.data(), params.size(),
                            out.data());
    });
    std::printf("NLI kernel, baseline instruction set, one thread: median %.3f ms, fastest %.3f ms per curve\n",
                kernelMedian, kernelFastest);
    std::printf("display points' bits: %016llx\n", static_cast<unsigned long long>(Hash(reference.displayPoints)));
    return 0;
}
