// The Windows build (ondrel.exe) under Wine on Xvfb, driven as a user drives
// it: real pointer and keys through XTest, the program's own Win32 menu.
// scripts/test-wine prepares the Wine prefix and passes the executable in
// ONDREL_WINDOWS_EXE.
//
// Wine, with no window manager, shows the client area and the menu bar in
// one X window (the frame and caption are not drawn) and the OpenGL drawing
// in a child window over the client area; a drop-down is an X window of its
// own, transient for the program's window. A WM_DELETE_WINDOW message does
// not close the window there: the runs end with File > Exit and Alt+F4.
// The standard output is a pipe: on a terminal, Wine writes it through a
// console of its own that adds terminal control sequences.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "child_process.h"
#include "desktop_session.h"
#include "x_driver.h"
#include "xvfb_server.h"

#include "curves/math_manager.h"
#include "tests/support/curve_window.h"
#include "tests/support/transcript.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Wine starts slowly; its first window can take a while on a busy machine.
constexpr auto kStartTimeout = 120s;
constexpr auto kStepTimeout = 30s;

// Control points, in client pixels: away from the drop-downs at the top left,
// and the last near the far corner, where a stretched picture strays most.
const PointList kClicks = {{230, 400}, {330, 90}, {480, 140}, {600, 440}};

// The lines of a text, each without its line end ("\r\n" or "\n").
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// One run of ondrel.exe under Wine on the session's X server.
class WineRun {
public:
    WineRun(XvfbServer& server, XDriver& driver, OutputTarget::Kind output = OutputTarget::Kind::Pipe)
        : driver_(driver) {
        const char* exe = std::getenv("ONDREL_WINDOWS_EXE");
        const char* wine = std::getenv("ONDREL_WINE");
        ChildProcess::Environment environment;
        AddTestEnvironment(environment);
        environment["DISPLAY"] = server.display();
        environment["WINEDEBUG"] = "-all";
        program_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{wine != nullptr ? wine : "/usr/bin/wine", exe != nullptr ? exe : "ondrel.exe"},
            environment, OutputTarget{output, "", 0});
    }

    // Waits for the window, its client area and the first presented frame.
    bool Start() {
        window_ = driver_.WaitForWindow(kTitle, kStartTimeout);
        if (window_ == 0) return Fail("no window; stderr: " + program_->StandardError());
        const bool placed = WaitFor([&] {
            const Rect frame = driver_.Geometry(window_);
            client_ = {};
            for (Window child : driver_.Children(window_)) {
                const Rect rect = driver_.Geometry(child);
                if (rect.width * rect.height > client_.width * client_.height) client_ = rect;
            }
            bar_ = {frame.x, frame.y, frame.width, client_.y - frame.y};
            return client_.width > 0 && bar_.height > 0;
        });
        if (!placed) return Fail("no drawing window under a menu bar");
        // Until the first frame is presented the client area shows the class's grey.
        if (!WaitFor([&] { return driver_.Capture({client_.CentreX(), client_.CentreY(), 1, 1}).rgb[0] == 0; }))
            return Fail("no frame presented");
        return true;
    }

    bool PlaceControlPoint(int x, int y) {
        driver_.Click(client_.x + x, client_.y + y);
        return AwaitMarker(x, y);
    }

    // Waits until a control point's marker shows at the client position.
    bool AwaitMarker(int x, int y) {
        if (WaitFor([&] {
                return AnyNear(driver_.Capture({client_.x + x - 4, client_.y + y - 4, 9, 9}), 4, 4, 4, IsYellow);
            }))
            return true;
        return Fail("no marker near " + std::to_string(x) + "," + std::to_string(y));
    }

    // Opens the drop-down of a menu bar title and clicks one of its items.
    bool ChooseMenuItem(std::size_t title, std::size_t item) {
        const auto titles = DarkRuns(driver_.Capture(bar_), true, 8);
        if (titles.size() != 3) return Fail("the menu bar shows " + std::to_string(titles.size()) + " titles");
        driver_.Click(bar_.x + (titles[title].first + titles[title].second) / 2, bar_.CentreY());
        Window dropDown = 0;
        if (!WaitFor([&] { return (dropDown = FindDropDown()) != 0; })) return Fail("no drop-down opened");
        // Drawn: its text rows show and hold still between two looks.
        Rect area;
        std::vector<std::pair<int, int>> rows;
        WaitFor([&] {
            const Rect now = driver_.Geometry(dropDown);
            auto nowRows = DarkRuns(driver_.Capture(now), false, 4);
            const bool settled =
                !nowRows.empty() && nowRows == rows && now.width == area.width && now.height == area.height;
            area = now;
            rows = std::move(nowRows);
            return settled;
        });
        if (item >= rows.size()) return Fail("the drop-down shows " + std::to_string(rows.size()) + " items");
        driver_.Click(area.CentreX(), area.y + (rows[item].first + rows[item].second) / 2);
        if (!WaitFor([&] { return FindDropDown() == 0; })) return Fail("the drop-down stayed open");
        return true;
    }

    // Presses a key and waits until the output has grown to `expected` lines.
    bool PressAndAwait(KeySym key, const std::string& expected) {
        driver_.Key(key);
        const std::size_t lines = Lines(expected).size();
        if (WaitFor([&] { return Lines(program_->StandardOutput()).size() >= lines; })) return true;
        return Fail(std::string("key ") + XKeysymToString(key) + " printed nothing");
    }

    void AltF4() {
        driver_.KeyDown(XK_Alt_L);
        driver_.Key(XK_F4);
        driver_.KeyUp(XK_Alt_L);
    }

    std::optional<int> Wait() { return program_->Wait(kStepTimeout); }
    bool Running() { return program_->Running(); }
    void ResumeReading() { program_->ResumeReading(); }
    std::string Output() { return program_->StandardOutput(); }
    std::string Errors() { return program_->StandardError(); }
    const Rect& client() const { return client_; }
    const std::string& Error() const { return error_; }

private:
    bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    bool Fail(const std::string& error) {
        if (error_.empty()) error_ = error;
        return false;
    }

    // The mapped window that the program shows over its own: the open drop-down.
    Window FindDropDown() {
        for (Window window : driver_.Children(driver_.Root())) {
            const std::vector<long> owner = driver_.Property(window, "WM_TRANSIENT_FOR");
            if (owner.size() == 1 && static_cast<Window>(owner[0]) == window_ && driver_.Viewable(window))
                return window;
        }
        return 0;
    }

    XDriver& driver_;
    std::unique_ptr<ChildProcess> program_;
    Window window_ = 0;
    Rect client_;
    Rect bar_;
    std::string error_;
};

// The yellow pixels around a clicked point, as a box in client pixels.
struct Box {
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;
    // The centre of the covered pixels, in client coordinates: pixel x spans x .. x + 1.
    double CentreX() const { return (left + right + 1) / 2.0; }
    double CentreY() const { return (top + bottom + 1) / 2.0; }
};

Box YellowAround(const Image& client, int x, int y) {
    constexpr int kReach = 10;
    Box box;
    for (int py = std::max(0, y - kReach); py <= std::min(client.height - 1, y + kReach); ++py)
        for (int px = std::max(0, x - kReach); px <= std::min(client.width - 1, x + kReach); ++px) {
            if (!IsYellow(client.Pixel(px, py))) continue;
            box.left = std::min(box.left, px);
            box.top = std::min(box.top, py);
            box.right = std::max(box.right, px);
            box.bottom = std::max(box.bottom, py);
        }
    return box;
}

class WineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("ONDREL_WINDOWS_EXE"), nullptr) << "run by scripts/test-wine";
        ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start";
        driver_ = std::make_unique<XDriver>(server_.display());
        ASSERT_TRUE(driver_->Connected());
    }

    XvfbServer server_;
    std::unique_ptr<XDriver> driver_;
};

// The Windows program writes its lines with "\r\n", as its C run-time does for
// text output on Windows; lines are compared without their ends.
void ExpectLinesWithCrLf(const std::string& output, const std::string& expected) {
    EXPECT_EQ(Lines(output), Lines(expected));
    std::size_t lineEnds = 0;
    std::size_t crLf = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] != '\n') continue;
        ++lineEnds;
        crLf += i > 0 && output[i - 1] == '\r' ? 1 : 0;
    }
    EXPECT_EQ(crLf, lineEnds) << "lines ending in \\r\\n, of all lines";
}

TEST_F(WineTest, FileExitEndsARunWithTheStartAndShutdownLinesOnA640By480ClientArea) {
    WineRun run(server_, *driver_);
    ASSERT_TRUE(run.Start()) << run.Error();
    EXPECT_EQ(run.client().width, 640);
    EXPECT_EQ(run.client().height, 480);
    std::printf("client area under Wine: %d x %d\n", run.client().width, run.client().height);

    ASSERT_TRUE(run.ChooseMenuItem(kFileMenu, kExitItem)) << run.Error();
    EXPECT_EQ(run.Wait(), 0);
    ExpectLinesWithCrLf(run.Output(), StartupOutput() + kFirstPassLine + ShutdownOutput());
    EXPECT_EQ(run.Errors(), "");
}

TEST_F(WineTest, ClicksKeysAndTheMenuGiveTheListingsAndMarkersUnderThePointer) {
    WineRun run(server_, *driver_);
    ASSERT_TRUE(run.Start()) << run.Error();
    for (const Point2& point : kClicks)
        ASSERT_TRUE(run.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y))) << run.Error();

    // Each marker is centred on the pixel that was clicked: the square's
    // outline runs 2.5 pixels off the point on every side.
    const Image client = driver_->Capture(run.client());
    for (const Point2& point : kClicks) {
        const Box box = YellowAround(client, static_cast<int>(point.x), static_cast<int>(point.y));
        ASSERT_GE(box.right, 0) << "no marker at " << point.x << "," << point.y;
        std::printf("marker of (%g, %g): centred at (%g, %g)\n", point.x, point.y, box.CentreX(), box.CentreY());
        EXPECT_LE(std::abs(box.CentreX() - point.x), 0.5) << "marker of " << point.x << "," << point.y;
        EXPECT_LE(std::abs(box.CentreY() - point.y), 0.5) << "marker of " << point.x << "," << point.y;
    }
    EXPECT_TRUE(WritePng(client, "ondrel_wine_screenshot.png"));

    std::string expected = StartupOutput() + kFirstPassLine + DisplayPointListing(kClicks, NLI, kStartDetail);
    ASSERT_TRUE(run.PressAndAwait(XK_d, expected)) << run.Error();
    expected += ControlPointListing(kClicks);
    ASSERT_TRUE(run.PressAndAwait(XK_p, expected)) << run.Error();
    ASSERT_TRUE(run.ChooseMenuItem(kAlgorithmMenu, kBBFormItem)) << run.Error();
    expected += DisplayPointListing(kClicks, BBForm, kStartDetail);
    ASSERT_TRUE(run.PressAndAwait(XK_d, expected)) << run.Error();

    run.AltF4();
    EXPECT_EQ(run.Wait(), 0);
    ExpectLinesWithCrLf(run.Output(), expected + ShutdownOutput());
    EXPECT_EQ(run.Errors(), "");
}

// The right drag under the real Win32 semantics: the capture brings the
// drag beyond the window, where the point stays at the client area's edge,
// and the release there ends it.
TEST_F(WineTest, ARightDragReleasedOutsideTheWindowEndsThere) {
    WineRun run(server_, *driver_);
    ASSERT_TRUE(run.Start()) << run.Error();
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(run.PlaceControlPoint(static_cast<int>(kClicks[i].x), static_cast<int>(kClicks[i].y)))
            << run.Error();
    const Rect client = run.client();
    driver_->MoveTo(client.x + 480, client.y + 140);
    driver_->Button(3, true);
    driver_->MoveTo(client.x + 700, client.y + 160);
    ASSERT_TRUE(run.AwaitMarker(639, 160)) << "the point did not reach the right edge; " << run.Error();
    driver_->Button(3, false);
    driver_->MoveTo(client.x + 200, client.y + 200);
    const std::string expected = StartupOutput() + kFirstPassLine + "P0: (230,400), P1: (330,90), P2: (639,160)\n";
    ASSERT_TRUE(run.PressAndAwait(XK_p, expected)) << run.Error();
    run.AltF4();
    EXPECT_EQ(run.Wait(), 0);
    ExpectLinesWithCrLf(run.Output(), expected + ShutdownOutput());
    EXPECT_EQ(run.Errors(), "");
}

// A reader that holds still (a pipe that is full): the window takes a click
// and its close meanwhile, and the program waits for the reader, which gets
// every line once it reads. Wine keeps what a program writes into a full
// pipe for it, so here the window would go on without the program's writer
// too; what this shows is the Windows build's writer: its lines in order and
// whole, and its wait for the reader at the end.
TEST_F(WineTest, AReaderThatHoldsStillStopsNothingAndGetsEveryLineOnceItReads) {
    constexpr int kMidpointItem = 2;
    const Point2 later = {100, 300};
    WineRun run(server_, *driver_, OutputTarget::Kind::HeldPipe);
    ASSERT_TRUE(run.Start()) << run.Error();
    for (const Point2& point : kClicks)
        ASSERT_TRUE(run.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y))) << run.Error();
    ASSERT_TRUE(run.ChooseMenuItem(kAlgorithmMenu, kMidpointItem)) << run.Error();
    driver_->Key(XK_d);
    ASSERT_TRUE(run.PlaceControlPoint(static_cast<int>(later.x), static_cast<int>(later.y)))
        << "the window stopped with its reader; " << run.Error();
    run.AltF4();
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(run.Running()) << "the program ended without its reader's lines";

    run.ResumeReading();
    EXPECT_EQ(run.Wait(), 0);
    PointList points = kClicks;
    points.push_back(later);
    const std::string startup = StartupOutput() + kFirstPassLine;
    // Key D may have been served in the pass that took the later click, after it.
    const auto withListing = [&](const PointList& listed) {
        return Lines(startup + DisplayPointListing(listed, MidpointSubdivision, kStartDetail) + ShutdownOutput());
    };
    const auto lines = Lines(run.Output());
    EXPECT_TRUE(lines == withListing(kClicks) || lines == withListing(points)) << run.Output().substr(0, 2000);
    EXPECT_EQ(run.Errors(), "");
}

}  // namespace
}  // namespace e2e
