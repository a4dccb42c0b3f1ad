// The servers of the desktop tests take their display numbers from
// ONDREL_TEST_DISPLAYS when it is set, skipping those already held and
// waiting when all are.
#include <gtest/gtest.h>

#include "xvfb_server.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace e2e {
namespace {

TEST(XvfbServerTest, TakesTheFirstFreeNumberOfTheRangeSet) {
    setenv("ONDREL_TEST_DISPLAYS", "183-186", 1);
    XvfbServer first;
    ASSERT_FALSE(first.display().empty());
    const int taken = std::atoi(first.display().c_str() + 1);
    EXPECT_GE(taken, 183);
    EXPECT_LE(taken, 186);

    // The same range again: the number held is skipped.
    XvfbServer second;
    ASSERT_FALSE(second.display().empty());
    const int next = std::atoi(second.display().c_str() + 1);
    EXPECT_NE(next, taken);
    EXPECT_GE(next, 183);
    EXPECT_LE(next, 186);

    unsetenv("ONDREL_TEST_DISPLAYS");
    XvfbServer anywhere;
    EXPECT_FALSE(anywhere.display().empty());
}

// A range narrower than the tests running at once: a server waits for a
// number to come free instead of failing.
TEST(XvfbServerTest, WaitsForANumberOfTheRangeThatAnotherServerHolds) {
    setenv("ONDREL_TEST_DISPLAYS", "187", 1);
    auto holder = std::make_unique<XvfbServer>();
    ASSERT_EQ(holder->display(), ":187") << holder->failure();
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        holder.reset();
    });
    XvfbServer waiting;
    release.join();
    unsetenv("ONDREL_TEST_DISPLAYS");
    EXPECT_EQ(waiting.display(), ":187") << waiting.failure();
}

}  // namespace
}  // namespace e2e
