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

#include "curves/math_manager.h"
#include "tests/support/curve_window.h"
#include "tests/support/transcript.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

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

// One run of ondrel.exe under Wine, on a desktop session of its own.
class WineRun {
public:
    // Starts the program with `arguments` and waits for the window, its client
    // area and the first presented frame.
    bool Start(OutputTarget::Kind output = OutputTarget::Kind::Pipe, const std::vector<std::string>& arguments = {}) {
        return session_.Start(CommandLine(arguments), kTitle, {{"WINEDEBUG", "-all"}}, OutputTarget{output, "", 0},
                              kStartTimeout);
    }

    static std::vector<std::string> CommandLine(const std::vector<std::string>& arguments) {
        const char* exe = std::getenv("ONDREL_WINDOWS_EXE");
        const char* wine = std::getenv("ONDREL_WINE");
        std::vector<std::string> argv{wine != nullptr ? wine : "/usr/bin/wine", exe != nullptr ? exe : "ondrel.exe"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return argv;
    }

    // Presses a key and waits until the output has grown to `expected` lines.
    bool PressAndAwait(KeySym key, const std::string& expected) {
        session_.driver().Key(key);
        const std::size_t lines = Lines(expected).size();
        if (session_.WaitFor([&] { return Lines(Output()).size() >= lines; })) return true;
        failure_ = std::string("key ") + XKeysymToString(key) + " printed nothing";
        return false;
    }

    void AltF4() {
        session_.driver().KeyDown(XK_Alt_L);
        session_.driver().Key(XK_F4);
        session_.driver().KeyUp(XK_Alt_L);
    }

    std::optional<int> Wait() { return session_.program().Wait(kStepTimeout); }
    std::string Output() { return session_.program().StandardOutput(); }
    std::string Errors() { return session_.program().StandardError(); }
    std::string Error() const { return failure_.empty() ? session_.Error() : failure_; }
    DesktopSession& session() { return session_; }
    XDriver& driver() { return session_.driver(); }

private:
    DesktopSession session_{24, BarLayout::InFrame};
    std::string failure_;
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
        ASSERT_TRUE(run.session().Error().empty()) << run.session().Error();
    }

    WineRun run;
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
    ASSERT_TRUE(run.Start()) << run.Error();
    EXPECT_EQ(run.session().Titles().size(), 3u);
    EXPECT_EQ(run.session().client().width, 640);
    EXPECT_EQ(run.session().client().height, 480);
    std::printf("client area under Wine: %d x %d\n", run.session().client().width, run.session().client().height);

    ASSERT_TRUE(run.session().ChooseMenuItem(kFileMenu, kExitItem)) << run.Error();
    EXPECT_EQ(run.Wait(), 0);
    ExpectLinesWithCrLf(run.Output(), StartupOutput() + kFirstPassLine + ShutdownOutput());
    EXPECT_EQ(run.Errors(), "");
}

TEST_F(WineTest, ClicksKeysAndTheMenuGiveTheListingsAndMarkersUnderThePointer) {
    ASSERT_TRUE(run.Start()) << run.Error();
    for (const Point2& point : kClicks)
        ASSERT_TRUE(run.session().PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y)))
            << run.Error();

    // Each marker is centred on the pixel that was clicked: the square's
    // outline runs 2.5 pixels off the point on every side.
    const Image client = run.driver().Capture(run.session().client());
    for (const Point2& point : kClicks) {
        const Box box = YellowAround(client, static_cast<int>(point.x), static_cast<int>(point.y));
        ASSERT_GE(box.right, 0) << "no marker at " << point.x << "," << point.y;
        std::printf("marker of (%g, %g): centred at (%g, %g)\n", point.x, point.y, box.CentreX(), box.CentreY());
        EXPECT_LE(std::abs(box.CentreX() - point.x), 0.5) << "marker of " << point.x << "," << point.y;
        EXPECT_LE(std::abs(box.CentreY() - point.y), 0.5) << "marker of " << point.x << "," << point.y;
    }
    EXPECT_TRUE(WritePng(client, ONDREL_TEST_PICTURES "/ondrel_wine_screenshot.png"));

    std::string expected = StartupOutput() + kFirstPassLine + DisplayPointListing(kClicks, NLI, kStartDetail);
    ASSERT_TRUE(run.PressAndAwait(XK_d, expected)) << run.Error();
    expected += ControlPointListing(kClicks);
    ASSERT_TRUE(run.PressAndAwait(XK_p, expected)) << run.Error();
    ASSERT_TRUE(run.session().ChooseMenuItem(kAlgorithmMenu, kBBFormItem)) << run.Error();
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
// ondrel.exe FILE, as Explorer passes a file dropped on it (a path with a
// blank, quoted): the file's points arrive as clicks, with their markers and
// their listing; a file that cannot give points is refused with one line and
// exit 2, and no window.
TEST_F(WineTest, AFileGivesItsPointsAsClicksAndABadOneIsRefused) {
    const std::string folder = testing::TempDir() + "wine points " + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::string good = folder + "/curve.txt";
    const std::string bad = folder + "/bad.txt";
    std::ofstream(good) << "Setting Up Window...\n" << ControlPointListing(kClicks);
    std::ofstream(bad) << "1 2\n3.5 4\n";

    ChildProcess::Environment environment{{"WINEDEBUG", "-all"}, {"DISPLAY", run.session().server().display()}};
    AddTestEnvironment(environment);
    ChildProcess refused(WineRun::CommandLine({"Z:" + bad}), environment, OutputTarget{OutputTarget::Kind::Pipe, "", 0});
    EXPECT_EQ(refused.Wait(kStartTimeout), 2);
    EXPECT_EQ(refused.StandardOutput(), "");
    EXPECT_EQ(Lines(refused.StandardError()),
              std::vector<std::string>{"ondrel: Z:" + bad +
                                       ":2: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got (3.5, 4)"});

    ASSERT_TRUE(run.Start(OutputTarget::Kind::Pipe, {"Z:" + good})) << run.Error();
    for (const Point2& point : kClicks)
        ASSERT_TRUE(run.session().AwaitMarker(static_cast<int>(point.x), static_cast<int>(point.y))) << run.Error();
    const std::string listing = ControlPointListing(kClicks);
    run.driver().Key(XK_p);
    EXPECT_TRUE(run.session().WaitFor([&] { return run.Output().find(listing.substr(0, listing.size() - 1)) != std::string::npos; }))
        << run.Output();
    run.AltF4();
    EXPECT_EQ(run.Wait(), 0);
    const std::vector<std::string> lines = Lines(run.Output());
    const std::vector<std::string> end = Lines(listing + ShutdownOutput());
    ASSERT_GE(lines.size(), end.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(end.size()), lines.end()), end);
    EXPECT_EQ(run.Errors(), "");
}

// Started as Explorer starts it (wine start /unix: no standard handles), the
// program shows its refusal in a message box, and exits with 2 once it is
// dismissed.
TEST_F(WineTest, WithoutStandardErrorARefusalIsAMessageBox) {
    const std::string bad = testing::TempDir() + "wine-bad-" + std::to_string(getpid()) + ".txt";
    std::ofstream(bad) << "1 2\n3.5 4\n";
    const char* exe = std::getenv("ONDREL_WINDOWS_EXE");
    const char* wine = std::getenv("ONDREL_WINE");
    ChildProcess::Environment environment{{"WINEDEBUG", "-all"}, {"DISPLAY", run.session().server().display()}};
    AddTestEnvironment(environment);
    ChildProcess program({wine != nullptr ? wine : "/usr/bin/wine", "start", "/wait", "/unix", exe, "Z:" + bad},
                         environment, OutputTarget{OutputTarget::Kind::Pipe, "", 0});
    const Window box = run.driver().WaitForWindow("ondrel", kStartTimeout);
    ASSERT_NE(box, 0u) << "no message box; stderr: " << program.StandardError();
    run.driver().Focus(box);
    run.driver().Key(XK_Return);
    EXPECT_EQ(program.Wait(kStepTimeout), 2);
    EXPECT_EQ(program.StandardOutput(), "");
}

TEST_F(WineTest, ARightDragReleasedOutsideTheWindowEndsThere) {
    ASSERT_TRUE(run.Start()) << run.Error();
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(run.session().PlaceControlPoint(static_cast<int>(kClicks[i].x), static_cast<int>(kClicks[i].y)))
            << run.Error();
    const Rect client = run.session().client();
    run.driver().MoveTo(client.x + 480, client.y + 140);
    run.driver().Button(3, true);
    run.driver().MoveTo(client.x + 700, client.y + 160);
    ASSERT_TRUE(run.session().AwaitMarker(639, 160)) << "the point did not reach the right edge; " << run.Error();
    run.driver().Button(3, false);
    run.driver().MoveTo(client.x + 200, client.y + 200);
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
    ASSERT_TRUE(run.Start(OutputTarget::Kind::HeldPipe)) << run.Error();
    for (const Point2& point : kClicks)
        ASSERT_TRUE(run.session().PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y)))
            << run.Error();
    ASSERT_TRUE(run.session().ChooseMenuItem(kAlgorithmMenu, kMidpointItem)) << run.Error();
    run.driver().Key(XK_d);
    ASSERT_TRUE(run.session().PlaceControlPoint(static_cast<int>(later.x), static_cast<int>(later.y)))
        << "the window stopped with its reader; " << run.Error();
    run.AltF4();
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(run.session().program().Running()) << "the program ended without its reader's lines";

    run.session().program().ResumeReading();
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
