/*
 * Paces a loop against one deadline kept between calls, sleeping on the steady clock when the
 * caller is early.
 */
#include "core/frame_pacer.h"

#include "core/backend.h"

namespace winlayer {
namespace {

class SteadyClock final : public FrameClock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void SleepUntil(TimePoint deadline) override { WaitFor(deadline - Now()); }
};

}  // namespace

FrameClock& SteadyFrameClock() {
    static SteadyClock clock;
    return clock;
}

void FramePacer::WaitForNextFrame() {
    const FrameClock::TimePoint now = clock_->Now();
    if (now < nextDeadline_) {
        clock_->SleepUntil(nextDeadline_);
        // Steps from the old deadline, not the wake-up time, so oversleeping does not add up.
        nextDeadline_ += kFramePeriod;
    } else {
        nextDeadline_ = now + kFramePeriod;
    }
}

}  // namespace winlayer
