// The servers of the desktop tests take their display numbers from
// ONDREL_TEST_DISPLAYS when it is set, skipping those already held.
#include <gtest/gtest.h>

#include "xvfb_server.h"

#include <cstdlib>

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

}  // namespace
}  // namespace e2e
