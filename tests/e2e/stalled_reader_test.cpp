// The program's standard output into a pipe whose reader stops reading, as
// `ondrel | less` before the first page is read: the window goes on, and the
// lines wait for the reader.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "program_under_test.h"

#include "curves/math_manager.h"
#include "tests/support/curve_window.h"
#include "tests/support/transcript.h"

#include <X11/keysym.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

using namespace std::chrono_literals;

const PointList kClicks = {{230, 400}, {330, 90}, {480, 140}, {600, 420}};
const Point2 kLaterClick = {100, 300};
constexpr int kMidpointItem = 2;  // Algorithm: NLI, BB-Form, Midpoint Subdivision

std::string StartupLines() { return StartupOutput() + kFirstPassLine; }

// A session whose reader holds still: the control points placed, Midpoint
// Subdivision chosen and key D pressed, which prints far more than the pipe
// holds.
class StalledReaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session_.Start(ProgramUnderTest(), kTitle, {}, {OutputTarget::Kind::HeldPipe, "", 0}))
            << session_.Error();
        for (const Point2& point : kClicks)
            ASSERT_TRUE(session_.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y)))
                << session_.Error();
        const Rect dropDown = session_.OpenMenu(kAlgorithmMenu);
        const auto items = session_.ItemRows(dropDown);
        ASSERT_EQ(items.size(), 3u) << session_.Error();
        session_.driver().Click(dropDown.CentreX(),
                                dropDown.y + (items[kMidpointItem].first + items[kMidpointItem].second) / 2);
        ASSERT_TRUE(session_.WaitFor([&] { return session_.driver().FindDropDown() == 0; }));
        session_.driver().Key(XK_d);
        ASSERT_GT(StartupLines().size() + Listing(kClicks).size(), 2 * kHeldPipeBytes);
    }

    static std::string Listing(const PointList& points) {
        return DisplayPointListing(points, MidpointSubdivision, kStartDetail);
    }

    // Sends the close box's message and waits until the window is gone.
    bool CloseWindow() {
        session_.driver().SendDeleteWindow(session_.window());
        return session_.WaitFor([&] { return session_.driver().Geometry(session_.window()).width == 0; });
    }

    // Whether the program still runs after a look of a second.
    bool StillRunsAfterASecond() {
        std::this_thread::sleep_for(1s);
        return session_.program().Running();
    }

    DesktopSession session_;
};

// While the reader holds still the window takes a click and draws it, takes
// key P and closes; the program then waits for the reader, which gets every
// line in order once it reads.
TEST_F(StalledReaderTest, TheWindowGoesOnAndTheReaderGetsEveryLineInOrderWhenItReads) {
    ASSERT_TRUE(session_.PlaceControlPoint(static_cast<int>(kLaterClick.x), static_cast<int>(kLaterClick.y)))
        << "the window stopped with its reader; " << session_.Error();
    session_.driver().Key(XK_p);
    EXPECT_TRUE(CloseWindow()) << "the close was not handled";
    EXPECT_TRUE(StillRunsAfterASecond()) << "the program ended without its reader's lines";

    session_.program().ResumeReading();
    EXPECT_EQ(session_.program().Wait(30s), 0);
    PointList points = kClicks;
    points.push_back(kLaterClick);
    const std::string tail = ControlPointListing(points) + ShutdownOutput();
    // Key D may have been served in the pass that took the later click, after it.
    const std::string output = session_.program().StandardOutput();
    EXPECT_TRUE(output == StartupLines() + Listing(kClicks) + tail || output == StartupLines() + Listing(points) + tail)
        << output.substr(0, 2000);
    EXPECT_EQ(session_.program().StandardError(), "");
}

// A reader that never reads again: the program waits for it a bounded time,
// then ends with exit code 0; what the pipe took is the start of its output.
TEST_F(StalledReaderTest, AReaderThatNeverReadsAgainIsWaitedForABoundedTime) {
    EXPECT_TRUE(CloseWindow()) << "the close was not handled";
    EXPECT_TRUE(StillRunsAfterASecond()) << "the program did not wait for its reader";
    // The writer's patience is 10 s without progress (app/output_writer.h).
    EXPECT_EQ(session_.program().Wait(40s), 0);
    const std::string output = session_.program().StandardOutput();
    EXPECT_GE(output.size(), StartupLines().size());
    EXPECT_EQ(output, (StartupLines() + Listing(kClicks)).substr(0, output.size()));
    EXPECT_EQ(session_.program().StandardError(), "");
}

// While the program waits for its reader, a first SIGTERM changes nothing
// (it is closing already) and a second ends it at once.
TEST_F(StalledReaderTest, ASecondSigtermEndsTheWaitForTheReader) {
    EXPECT_TRUE(CloseWindow()) << "the close was not handled";
    kill(session_.program().pid(), SIGTERM);
    EXPECT_TRUE(StillRunsAfterASecond()) << "one SIGTERM ended the wait";
    kill(session_.program().pid(), SIGTERM);
    EXPECT_EQ(session_.program().Wait(40s), std::nullopt) << "not ended by the signal";
    EXPECT_FALSE(session_.program().Running());
}

// Chooses Midpoint Subdivision in the Algorithm menu.
bool ChooseMidpointSubdivision(DesktopSession& session) {
    const Rect dropDown = session.OpenMenu(kAlgorithmMenu);
    const auto items = session.ItemRows(dropDown);
    if (items.size() != 3u) return false;
    session.driver().Click(dropDown.CentreX(),
                           dropDown.y + (items[kMidpointItem].first + items[kMidpointItem].second) / 2);
    return session.WaitFor([&] { return session.driver().FindDropDown() == 0; });
}

// A pipe that the parent hands over in non-blocking mode, as some IDEs and
// process runners do, and whose reader holds still for a while: the program
// waits for it as for any pipe, and every line arrives, in order.
TEST(NonBlockingOutputTest, EveryLineReachesTheReaderInOrder) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ProgramUnderTest(), kTitle, {}, {OutputTarget::Kind::HeldPipe, "", 0, true}))
        << session.Error();
    for (const Point2& point : kClicks)
        ASSERT_TRUE(session.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y))) << session.Error();
    constexpr int kPresses = 20;
    for (int i = 0; i < kPresses; ++i) session.driver().Key(XK_d);
    ASSERT_TRUE(session.PlaceControlPoint(static_cast<int>(kLaterClick.x), static_cast<int>(kLaterClick.y)))
        << "the window stopped with its reader; " << session.Error();
    session.program().ResumeReading();
    EXPECT_EQ(session.CloseAndWait(), 0);
    std::string expected = StartupLines();
    for (int i = 0; i < kPresses; ++i) expected += DisplayPointListing(kClicks, NLI, kStartDetail);
    ASSERT_GT(expected.size(), 2 * kHeldPipeBytes);
    expected += ShutdownOutput();
    const std::string output = session.program().StandardOutput();
    const auto differ = std::mismatch(output.begin(), output.end(), expected.begin(), expected.end());
    EXPECT_TRUE(output == expected) << output.size() << " bytes of " << expected.size() << ", the first wrong at "
                                    << (differ.first - output.begin());
    EXPECT_EQ(session.program().StandardError(), "");
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// How many lines of `expected` are missing from `got`, when `got` is them in
// order with some left out; nothing when it is not.
std::optional<std::size_t> LinesLeftOut(std::string_view expected, std::string_view got) {
    const std::vector<std::string_view> want = Lines(expected);
    std::size_t at = 0;
    for (std::string_view line : Lines(got)) {
        while (at < want.size() && want[at] != line) ++at;
        if (at == want.size()) return std::nullopt;
        ++at;
    }
    return want.size() - Lines(got).size();
}

// Key D pressed far more often than a stalled reader takes: what waits for
// it is bounded; whole lines beyond the bound are dropped and their number
// said in one line on the standard error; the window goes on, and what comes
// once the reader reads again arrives whole.
TEST(StalledReaderBoundTest, LinesBeyondTheBoundAreDroppedCountedAndSaid) {
    PointList nineteen;
    for (int i = 0; i < 19; ++i)
        nineteen.push_back({static_cast<float>(40 + 29 * i), static_cast<float>(i % 2 == 0 ? 200 : 420)});
    const std::string file = testing::TempDir() + "ondrel-bound-" + std::to_string(getpid()) + "-curve.txt";
    std::ofstream(file) << ControlPointListing(nineteen);
    DesktopSession session;
    ASSERT_TRUE(
        session.Start({ProgramUnderTest(), "--points", file}, kTitle, {}, {OutputTarget::Kind::HeldPipe, "", 0}, 30s))
        << session.Error();
    ASSERT_TRUE(ChooseMidpointSubdivision(session)) << session.Error();
    const std::string listing = DisplayPointListing(nineteen, MidpointSubdivision, kStartDetail);
    // Well beyond the bound of 32 MiB.
    const int presses = static_cast<int>((std::size_t{56} << 20) / listing.size());
    for (int i = 0; i < presses; ++i) session.driver().Key(XK_d);
    const Point2 last = {600, 300};
    ASSERT_TRUE(session.PlaceControlPoint(static_cast<int>(last.x), static_cast<int>(last.y)))
        << "the window stopped; " << session.Error();
    session.driver().Key(XK_p);
    PointList twenty = nineteen;
    twenty.push_back(last);
    const std::string tail = ControlPointListing(twenty);
    session.program().ResumeReading();
    EXPECT_TRUE(session.WaitFor([&] {
        const std::string output = session.program().StandardOutput();
        return output.size() >= tail.size() && output.compare(output.size() - tail.size(), tail.size(), tail) == 0;
    })) << "the listing after the stall did not arrive whole";
    EXPECT_EQ(session.CloseAndWait(), 0);
    std::remove(file.c_str());

    std::string expected = StartupLines();
    for (int i = 0; i < presses; ++i) expected += listing;
    expected += tail + ShutdownOutput();
    const std::string output = session.program().StandardOutput();
    const std::optional<std::size_t> leftOut = LinesLeftOut(expected, output);
    ASSERT_TRUE(leftOut.has_value()) << "not the lines printed, in order, with some left out";
    EXPECT_GT(*leftOut, 0u);
    EXPECT_LT(output.size(), expected.size() - (std::size_t{16} << 20)) << "not bounded";
    EXPECT_EQ(session.program().StandardError(),
              "ondrel: " + std::to_string(*leftOut) +
                  " lines of standard output were dropped: its reader fell 32 MiB behind\n");
}

}  // namespace
}  // namespace e2e
