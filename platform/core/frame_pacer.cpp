#include "core/frame_pacer.h"

#include "core/wait.h"

namespace winlayer {
namespace {

constexpr std::chrono::nanoseconds kFramePeriod{1000000000 / 60};

}  // namespace

void FramePacer::WaitForNextFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (nextDeadline_ <= now - kFramePeriod) nextDeadline_ = now;
    nextDeadline_ += kFramePeriod;
    WaitFor(nextDeadline_ - now);
}

}  // namespace winlayer
