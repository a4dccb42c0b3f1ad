#include "core/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;
using winlayer::FrameClock;
using winlayer::FramePacer;

constexpr nanoseconds kPeriod = FramePacer::kFramePeriod;

// Time passes only when the test says so, or when the pacer sleeps.
class FakeClock final : public FrameClock {
public:
    TimePoint Now() override { return now; }
    void SleepUntil(TimePoint deadline) override {
        ++sleeps;
        if (deadline > now) now = deadline;
    }
    TimePoint now{std::chrono::hours(1)};
    int sleeps = 0;
};

// Runs one frame per entry of `work` (the time from the end of one wait to the
// next present) and returns the time between consecutive ends of waits, that
// is the length of each frame after the first.
std::vector<nanoseconds> FrameLengths(FakeClock& clock, const std::vector<nanoseconds>& work) {
    FramePacer pacer(clock);
    std::vector<nanoseconds> lengths;
    FrameClock::TimePoint previous = clock.now;
    for (std::size_t i = 0; i < work.size(); ++i) {
        clock.now += work[i];
        pacer.WaitForNextFrame();
        if (i > 0) lengths.push_back(clock.now - previous);
        previous = clock.now;
    }
    return lengths;
}

struct PacingCase {
    const char* name;
    std::vector<nanoseconds> work;
    std::vector<nanoseconds> lengths;
    int sleeps;
};

TEST(FramePacerTest, LateFramesDoNotSleepAndOnTimeFramesKeepTheGrid) {
    const nanoseconds late = kPeriod + microseconds(300);  // 17 ms of work
    const nanoseconds twenty = microseconds(20000);
    const nanoseconds short_ = microseconds(10000);
    const PacingCase cases[] = {
        {"on time: every frame one period", {short_, short_, short_, short_}, {kPeriod, kPeriod, kPeriod}, 3},
        {"late: each frame as long as its work", {late, late, late}, {late, late}, 0},
        {"twenty milliseconds of work", {twenty, twenty, twenty}, {twenty, twenty}, 0},
        // The late frame restarts the grid where it was presented; the short
        // frames after it sleep to that grid.
        {"late between on-time frames",
         {short_, short_, twenty, short_, short_},
         {kPeriod, twenty, kPeriod, kPeriod},
         3},
        // Work of exactly one period reaches the deadline: no sleep is needed.
        {"work of exactly a period", {kPeriod, kPeriod, kPeriod}, {kPeriod, kPeriod}, 0},
    };
    for (const PacingCase& c : cases) {
        FakeClock clock;
        EXPECT_EQ(FrameLengths(clock, c.work), c.lengths) << c.name;
        EXPECT_EQ(clock.sleeps, c.sleeps) << c.name;
    }
}

// On time, the frames end on the grid of the first one, without drift.
TEST(FramePacerTest, OnTimeFramesEndOnTheGrid) {
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.WaitForNextFrame();
    const FrameClock::TimePoint origin = clock.now;
    for (int frame = 1; frame <= 600; ++frame) {
        clock.now += microseconds(1000 + (frame * 7919) % 15000);
        pacer.WaitForNextFrame();
        ASSERT_EQ(clock.now - origin, frame * kPeriod) << "frame " << frame;
    }
}

}  // namespace
