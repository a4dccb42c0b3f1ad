// Keeps a loop that presents frames at the display's pace (60 Hz) where
// nothing else makes it wait, so that it does not take a whole core.
#pragma once

#include <chrono>

namespace winlayer {

// The time source and the wait of a pacer; tests bring their own clock.
class FrameClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~FrameClock() = default;
    virtual TimePoint Now() = 0;
    virtual void SleepUntil(TimePoint deadline) = 0;
};

// The monotonic clock and a sleep of the calling thread.
FrameClock& SteadyFrameClock();

class FramePacer {
public:
    static constexpr std::chrono::nanoseconds kFramePeriod{1000000000 / 60};

    explicit FramePacer(FrameClock& clock = SteadyFrameClock()) : clock_(&clock) {}

    // Called when a frame is ready to be presented. On time, sleeps to the
    // next deadline of the 60 Hz grid. A late frame does not sleep at all: the
    // grid starts again one period after it, so lost time is neither made up
    // by racing nor doubled by waiting a whole period.
    void WaitForNextFrame();

private:
    FrameClock* clock_;
    FrameClock::TimePoint nextDeadline_{};
};

}  // namespace winlayer
