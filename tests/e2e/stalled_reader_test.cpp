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

#include <thread>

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

}  // namespace
}  // namespace e2e
