// The real program on a real X server (Xvfb), driven as a user drives it.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "program_under_test.h"
#include "weston_server.h"

#include "curves/math_manager.h"
#include "tests/support/curve_window.h"
#include "tests/support/transcript.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The program and its desktop entry: the build's, or those that the package
// installed when its check names them.
const std::string kProgram = ProgramUnderTest();
const std::string kDesktopEntry = FromEnvironmentOr("ONDREL_TEST_DESKTOP_ENTRY", ONDREL_DESKTOP_ENTRY);

// The value of a "key=value" line of the desktop entry, empty when it has none.
std::string DesktopEntryValue(const std::string& key) {
    std::ifstream entry(kDesktopEntry);
    for (std::string line; std::getline(entry, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

// Control points placed by the tests, in client pixels; kept clear of the
// drop-downs, which open over the client area's top-left corner.
const PointList kClicks = {{230, 400}, {330, 90}, {480, 140}, {600, 420}};

// What the program prints from start-up to its first pass, and at shutdown.
std::string StartupLines() { return StartupOutput() + kFirstPassLine; }
const std::string kShutdownLines = ShutdownOutput();

// What key D prints for the clicked points at the start-up detail level.
std::string DisplayPointLines(CurveAlgorithm algorithm) {
    return DisplayPointListing(kClicks, algorithm, kStartDetail);
}

// An item row of a drop-down, as the menu draws it: a check mark left of the
// texts, the text in black or, for a grayed item, in gray.
struct ItemLook {
    bool checked;
    bool grayed;
    bool operator==(const ItemLook& other) const { return checked == other.checked && grayed == other.grayed; }
};

std::vector<ItemLook> ItemLooks(const Image& dropDown) {
    constexpr int kTextLeft = 26;
    std::vector<ItemLook> looks;
    for (const auto& [top, bottom] : DarkRuns(dropDown, false, 4)) {
        ItemLook look{false, false};
        int darkest = 255;
        for (int y = top; y <= bottom; ++y)
            for (int x = 1; x < dropDown.width - 1; ++x) {
                const std::uint32_t p = dropDown.Pixel(x, y);
                if (x < kTextLeft) look.checked = look.checked || IsDark(p);
                else darkest = std::min(darkest, std::max({Red(p), Green(p), Blue(p)}));
            }
        look.grayed = darkest > 0x50;
        looks.push_back(look);
    }
    return looks;
}

std::ostream& operator<<(std::ostream& out, const ItemLook& look) {
    return out << (look.checked ? "checked" : "unchecked") << (look.grayed ? " grayed" : "");
}

bool IsCurveRed(std::uint32_t p) { return Red(p) > 140 && Green(p) < 60 && Blue(p) < 60; }
bool IsShellBlue(std::uint32_t p) { return Blue(p) > 150 && Red(p) < 80 && Green(p) < 80; }

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session_.Start(kProgram, kTitle)) << session_.Error(); }

    void ClickControlPoints() {
        for (const Point2& point : kClicks)
            ASSERT_TRUE(session_.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y)))
                << session_.Error();
    }

    bool DropDownCloses() {
        return session_.WaitFor([&] { return session_.driver().FindDropDown() == 0; });
    }

    std::string Output() { return session_.program().StandardOutput(); }

    // Presses a key and waits until the program has printed what it asks for.
    void PressAndAwait(KeySym key, const std::string& printed) {
        session_.driver().Key(key);
        EXPECT_TRUE(session_.WaitFor([&] { return Output().size() >= printed.size(); }))
            << "key " << XKeysymToString(key) << " printed nothing";
    }

    DesktopSession session_;
};

TEST_F(DesktopTest, CloseBoxEndsARunWithTheStartAndShutdownLines) {
    ASSERT_EQ(session_.client().width, 640);
    ASSERT_EQ(session_.client().height, 480);
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(Output(), StartupLines() + kShutdownLines);
    EXPECT_EQ(session_.program().StandardError(), "");
}

TEST_F(DesktopTest, WindowTellsTheWindowManagerItsNameClassFixedSizeCloseBoxAndIcon) {
    XDriver& driver = session_.driver();
    const Window window = session_.window();
    EXPECT_EQ(driver.TextProperty(window, "_NET_WM_NAME"), kTitle);
    EXPECT_EQ(driver.TextProperty(window, "WM_CLASS"), std::string("ondrel\0Ondrel\0", 14));
    // The desktop finds the menu entry of the running window by its class.
    EXPECT_EQ(DesktopEntryValue("StartupWMClass"), "Ondrel") << kDesktopEntry;

    // WM_NORMAL_HINTS: flags, x, y, width, height, min width and height, max width and height, ...
    const Rect frame = driver.Geometry(window);
    const std::vector<long> size = driver.Property(window, "WM_NORMAL_HINTS");
    ASSERT_GE(size.size(), 9u);
    EXPECT_EQ(size[0] & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ((std::vector<long>{size[5], size[6], size[7], size[8]}),
              (std::vector<long>{frame.width, frame.height, frame.width, frame.height}));

    // _MOTIF_WM_HINTS: move and close only; no resize, minimise or maximise.
    const std::vector<long> motif = driver.Property(window, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 1, 1);
    EXPECT_EQ(motif[1], (1 << 2) | (1 << 5));

    const std::vector<long> protocols = driver.Property(window, "WM_PROTOCOLS");
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), static_cast<long>(driver.AtomNamed("WM_DELETE_WINDOW"))),
              protocols.end());

    // _NET_WM_ICON: width, height and the pixels of each image of icon group 103.
    const std::vector<long> icon = driver.Property(window, "_NET_WM_ICON");
    std::vector<long> sizes;
    for (std::size_t at = 0; at + 1 < icon.size(); at += 2 + static_cast<std::size_t>(icon[at] * icon[at + 1])) {
        EXPECT_EQ(icon[at], icon[at + 1]);
        sizes.push_back(icon[at]);
    }
    EXPECT_EQ(sizes, (std::vector<long>{48, 32, 16}));
    EXPECT_EQ(session_.CloseAndWait(), 0);
}

TEST_F(DesktopTest, ClicksThenKeyDPrintTheCurveThroughTheClickedPoints) {
    ClickControlPoints();
    PressAndAwait(XK_d, StartupLines() + DisplayPointLines(NLI));
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(Output(), StartupLines() + DisplayPointLines(NLI) + kShutdownLines);
}

// ondrel --points FILE: the file's points are clicks before the first frame,
// with their markers, and P lists them.
TEST(DesktopFileTest, ThePointsOfAFileArriveAsClicks) {
    const std::string file = testing::TempDir() + "ondrel-desktop-" + std::to_string(getpid()) + "-curve.txt";
    std::ofstream(file) << "Setting Up Window...\n" << ControlPointListing(kClicks);
    DesktopSession session;
    ASSERT_TRUE(session.Start({kProgram, "--points", file}, kTitle, {}, {}, 30s)) << session.Error();
    for (const Point2& point : kClicks)
        EXPECT_TRUE(session.AwaitMarker(static_cast<int>(point.x), static_cast<int>(point.y))) << session.Error();
    session.driver().Key(XK_p);
    const std::string listing = ControlPointListing(kClicks);
    EXPECT_TRUE(session.WaitFor([&] { return session.program().StandardOutput().find(listing) != std::string::npos; }))
        << session.program().StandardOutput();
    EXPECT_EQ(session.CloseAndWait(), 0);
    EXPECT_EQ(session.program().StandardError(), "");
}

// A start-up file that does not come (a FIFO no one writes to yet, as
// `ondrel <(slow command)`): a signal to end, or the hang-up of a closed
// terminal, ends the program at once, before any window opens.
TEST(DesktopFileTest, ASignalWhileTheFileIsAwaitedEndsTheProgramAtOnce) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty()) << server.failure();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string fifo = testing::TempDir() + "ondrel-desktop-" + std::to_string(getpid()) + "-fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        ChildProcess::Environment environment;
        AddTestEnvironment(environment);
        environment["DISPLAY"] = server.display();
        ChildProcess program({kProgram, fifo}, environment);
        // Time to open the display and block in opening the FIFO.
        std::this_thread::sleep_for(1s);
        kill(program.pid(), signal);
        EXPECT_EQ(program.Wait(10s), std::nullopt) << "signal " << signal << ": not ended by it";
        EXPECT_FALSE(program.Running()) << "signal " << signal << ": still waiting for its file";
        EXPECT_EQ(program.StandardOutput(), "") << "signal " << signal;
        std::remove(fifo.c_str());
    }
}

TEST_F(DesktopTest, ChoosingBBFormPrintsTheBBFormPointsAndTheMenusShowTheChoice) {
    const ItemLook plain{false, false};
    const ItemLook checked{true, false};
    ClickControlPoints();
    const Rect dropDown = session_.OpenMenu(kAlgorithmMenu);
    const auto items = session_.ItemRows(dropDown);
    ASSERT_EQ(items.size(), 3u) << "items NLI, BB-Form, Midpoint Subdivision; " << session_.Error();
    EXPECT_EQ(ItemLooks(session_.driver().Capture(dropDown)), (std::vector<ItemLook>{checked, plain, plain}));
    session_.driver().Click(dropDown.CentreX(), dropDown.y + (items[1].first + items[1].second) / 2);
    EXPECT_TRUE(DropDownCloses());

    // The menus show what the window procedure set when they opened.
    EXPECT_EQ(ItemLooks(session_.driver().Capture(session_.OpenMenu(kAlgorithmMenu))),
              (std::vector<ItemLook>{plain, checked, plain}));
    session_.driver().Key(XK_Escape);
    EXPECT_TRUE(DropDownCloses());
    EXPECT_EQ(ItemLooks(session_.driver().Capture(session_.OpenMenu(kShellsMenu))),
              (std::vector<ItemLook>{{true, true}}))
        << "Display Shells: checked, grayed under BB-Form";
    session_.driver().Key(XK_Escape);
    EXPECT_TRUE(DropDownCloses());

    PressAndAwait(XK_d, StartupLines() + DisplayPointLines(BBForm));
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(Output(), StartupLines() + DisplayPointLines(BBForm) + kShutdownLines);
}

TEST_F(DesktopTest, ScreenshotShowsMarkersCurveShellsAndMenu) {
    ClickControlPoints();
    const auto model = ReferenceModel(kClicks, NLI, kStartDetail);
    const Math_Manager& curves = *model;
    const Image client = session_.Client();
    for (const Point2& point : kClicks)
        EXPECT_TRUE(AnyNear(client, static_cast<int>(point.x), static_cast<int>(point.y), 3, IsYellow));
    for (std::size_t i = 10; i < curves.displayPoints.size(); i += 50) {
        const Point2& point = curves.displayPoints[i];
        EXPECT_TRUE(AnyNear(client, static_cast<int>(point.x), static_cast<int>(point.y), 1, IsCurveRed))
            << "no curve at display point " << i;
    }
    // Halfway along the first shell's first segment, off the control polygon.
    const Point2& a = curves.shells.front()[0];
    const Point2& b = curves.shells.front()[1];
    EXPECT_TRUE(AnyNear(client, static_cast<int>((a.x + b.x) / 2), static_cast<int>((a.y + b.y) / 2), 1, IsShellBlue));

    const Rect dropDown = session_.OpenMenu(kAlgorithmMenu);
    EXPECT_EQ(session_.ItemRows(dropDown).size(), 3u) << session_.Error();
    const Rect frame = session_.driver().Geometry(session_.window());
    const Image shot = session_.driver().Capture(frame);
    // The menu bar: light, its three titles in dark text.
    const Image bar = shot.Crop(0, 0, session_.bar().width, session_.bar().height);
    EXPECT_EQ(DarkRuns(bar, true, 8).size(), 3u);
    EXPECT_FALSE(IsDark(bar.Pixel(bar.width - 2, bar.height / 2)));
    EXPECT_TRUE(WritePng(shot, ONDREL_TEST_PICTURES "/ondrel_desktop_screenshot.png"));
    EXPECT_EQ(session_.CloseAndWait(), 0);
}

// Escape closes a drop-down; a click in the client area closes it too, and
// places its point, as a Win32 window gets that click.
TEST_F(DesktopTest, EscapeOrAClickInTheClientAreaClosesTheDropDownAndTheClickPlacesItsPoint) {
    session_.OpenMenu(kFileMenu);
    session_.driver().Key(XK_Escape);
    EXPECT_TRUE(DropDownCloses()) << "Escape; " << session_.Error();
    session_.OpenMenu(kShellsMenu);
    session_.driver().Click(session_.client().x + 500, session_.client().y + 300);
    EXPECT_TRUE(DropDownCloses()) << "a click in the client area; " << session_.Error();
    const std::string listing = "P0: (500,300)\n";
    PressAndAwait(XK_p, StartupLines() + listing);
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(Output(), StartupLines() + listing + kShutdownLines);
}

TEST_F(DesktopTest, LostConnectionEndsTheProgramThroughItsShutdown) {
    session_.DisconnectDriver();
    session_.server().Stop();
    EXPECT_EQ(session_.program().Wait(30s), 0);
    EXPECT_EQ(Output(), StartupLines() + kShutdownLines);
}

// The right drag holds the capture: beyond the window the point stays at the
// client area's edge, the release there ends the drag, and the pointer coming
// back in with no button held takes nothing along.
TEST_F(DesktopTest, ARightDragReleasedOutsideTheWindowEndsThere) {
    const PointList placed = {kClicks[0], kClicks[1], kClicks[2]};
    for (const Point2& point : placed)
        ASSERT_TRUE(session_.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y)))
            << session_.Error();
    XDriver& driver = session_.driver();
    const Rect client = session_.client();
    driver.MoveTo(client.x + 480, client.y + 140);
    driver.Button(3, true);
    driver.MoveTo(client.x + 700, client.y + 160);
    EXPECT_TRUE(session_.WaitFor([&] {
        return AnyNear(driver.Capture({client.x + 630, client.y + 150, 10, 20}), 9, 10, 3, IsYellow);
    })) << "the point did not reach the right edge";
    driver.Button(3, false);
    driver.MoveTo(client.x + 200, client.y + 200);
    const std::string listing = "P0: (230,400), P1: (330,90), P2: (639,160)\n";
    PressAndAwait(XK_p, StartupLines() + listing);
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(Output(), StartupLines() + listing + kShutdownLines);
}

// Standard output closed, or a reader that goes away: the output is lost,
// the window is not. The program runs on through key D and exits 0.
TEST(DesktopOutputTest, AClosedOrBrokenStandardOutputNeverStopsTheProgram) {
    const struct {
        const char* what;
        OutputTarget output;
    } cases[] = {
        {"closed", {OutputTarget::Kind::Closed, "", 0}},
        {"a pipe whose reader took 100 bytes", {OutputTarget::Kind::ShortPipe, "", 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopSession session;
        ASSERT_TRUE(session.Start(kProgram, kTitle, {}, c.output)) << session.Error();
        if (c.output.kind == OutputTarget::Kind::ShortPipe) {
            // The start-up lines reach the pipe as they are printed, and the reader is done.
            EXPECT_TRUE(session.WaitFor([&] { return session.program().StandardOutput().size() == 100; }));
            EXPECT_EQ(session.program().StandardOutput(), StartupLines().substr(0, 100));
        }
        for (const Point2& point : kClicks)
            ASSERT_TRUE(session.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y)))
                << session.Error();
        for (int i = 0; i < 5; ++i) session.driver().Key(XK_d);
        ASSERT_TRUE(session.PlaceControlPoint(100, 100)) << "the program stopped; " << session.Error();
        EXPECT_EQ(session.CloseAndWait(), 0);
        EXPECT_EQ(session.program().StandardError(), "");
    }
}

// With the output in a file, each line is there once printed, and a signal
// to end closes the window through the normal shutdown.
TEST(DesktopOutputTest, SigtermAfterKeyPLeavesTheListingAndTheShutdownLinesInTheFile) {
    // A name of this run's own: suites of other builds may run at the same time.
    const std::string path = testing::TempDir() + "ondrel-sigterm-output-" + std::to_string(getpid()) + ".txt";
    DesktopSession session;
    ASSERT_TRUE(session.Start(kProgram, kTitle, {}, {OutputTarget::Kind::File, path, 0})) << session.Error();
    for (const Point2& point : kClicks)
        ASSERT_TRUE(session.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y))) << session.Error();
    session.driver().Key(XK_p);
    const std::string listing = "P0: (230,400), P1: (330,90), P2: (480,140), P3: (600,420)\n";
    EXPECT_TRUE(session.WaitFor([&] { return FileText(path) == StartupLines() + listing; })) << FileText(path);
    kill(session.program().pid(), SIGTERM);
    EXPECT_EQ(session.program().Wait(30s), 0);
    EXPECT_EQ(FileText(path), StartupLines() + listing + kShutdownLines);
    EXPECT_EQ(session.program().StandardError(), "");
    std::remove(path.c_str());
}

// A file that may grow no more (ulimit -f) is a full disk: the lines beyond
// it are lost, the window is not, and the run ends through its shutdown.
TEST(DesktopOutputTest, AFileThatCannotGrowIsAFullDisk) {
    const std::string path = testing::TempDir() + "ondrel-file-limit-output-" + std::to_string(getpid()) + ".txt";
    DesktopSession session;
    ASSERT_TRUE(session.Start({"/bin/sh", "-c", "ulimit -f 8 && exec \"$0\"", kProgram}, kTitle, {},
                              {OutputTarget::Kind::File, path, 0}, 30s))
        << session.Error();
    for (const Point2& point : kClicks)
        ASSERT_TRUE(session.PlaceControlPoint(static_cast<int>(point.x), static_cast<int>(point.y))) << session.Error();
    constexpr int kPresses = 12;  // far more than the limit of 4,096 bytes
    for (int i = 0; i < kPresses; ++i) session.driver().Key(XK_d);
    ASSERT_TRUE(session.PlaceControlPoint(100, 100)) << "the program stopped; " << session.Error();
    EXPECT_EQ(session.CloseAndWait(), 0);
    std::string whole = StartupLines();
    for (int i = 0; i < kPresses; ++i) whole += DisplayPointLines(NLI);
    whole += kShutdownLines;
    const std::string text = FileText(path);
    EXPECT_GT(text.size(), StartupLines().size());
    EXPECT_LT(text.size(), whole.size()) << "the file grew beyond its limit";
    EXPECT_EQ(text, whole.substr(0, text.size()));
    EXPECT_EQ(session.program().StandardError(), "");
    std::remove(path.c_str());
}

// A signal while a drop-down is open and holds the pointer and the keyboard
// still ends the program through its shutdown.
TEST_F(DesktopTest, SigintWithADropDownOpenEndsThroughTheShutdown) {
    ASSERT_NE(session_.OpenMenu(kAlgorithmMenu).width, 0) << session_.Error();
    kill(session_.program().pid(), SIGINT);
    EXPECT_EQ(session_.program().Wait(30s), 0);
    EXPECT_EQ(Output(), StartupLines() + kShutdownLines);
    EXPECT_EQ(session_.program().StandardError(), "");
}

// Where the program cannot run, it says why in one line on the standard
// error and ends with its own exit code, printing nothing else.
TEST(DesktopNoServerTest, ACannotStartGivesOneErrorLineAndItsExitCode) {
    const struct {
        const char* what;
        ChildProcess::Environment environment;
        int exitCode;
        std::string errorStart;
    } cases[] = {
        {"an unreachable display", {{"DISPLAY", ":9417"}}, 1, "ondrel: cannot open display \":9417\"\n"},
        {"a display with a newline and an escape",
         {{"DISPLAY", ":9417\n\x1b[2J"}},
         1,
         "ondrel: cannot open display \":9417\\x0a\\x1b[2J\"\n"},
        {"DISPLAY unset", {{"DISPLAY", std::nullopt}}, 1, "ondrel: DISPLAY is not set\n"},
        {"DISPLAY empty", {{"DISPLAY", ""}}, 1, "ondrel: DISPLAY is not set\n"},
        {"the desktop's backend by name", {{"ONDREL_BACKEND", "x11"}, {"DISPLAY", std::nullopt}}, 1,
         "ondrel: DISPLAY is not set\n"},
        {"a backend name this build lacks: the default's choice",
         {{"ONDREL_BACKEND", "web"}, {"DISPLAY", ":9417"}},
         1,
         "ondrel: cannot open display \":9417\"\n"},
        {"the headless backend without a test script",
         {{"ONDREL_BACKEND", "headless"}},
         2,
         "ondrel: ONDREL_BACKEND=headless "},
    };
    for (const auto& c : cases) {
        ChildProcess::Environment environment = c.environment;
        AddTestEnvironment(environment);
        ChildProcess program({kProgram}, environment);
        EXPECT_EQ(program.Wait(30s), c.exitCode) << c.what;
        EXPECT_EQ(program.StandardOutput(), "") << c.what;
        const std::string error = program.StandardError();
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << c.what << ": " << error;
    }
}

// On a Wayland desktop the program is an X11 client of XWayland: here
// weston's headless compositor, whose window manager frames the window.
TEST(XWaylandTest, ProgramShowsItsFramesTakesAClickAndEndsByTheCloseBox) {
    WestonServer weston;
    ASSERT_FALSE(weston.display().empty()) << weston.Log();
    XDriver driver(weston.display());
    ASSERT_TRUE(driver.Connected()) << weston.Log();
    ChildProcess::Environment environment{{"DISPLAY", weston.display()}, {"WAYLAND_DISPLAY", std::nullopt}};
    AddTestEnvironment(environment);
    ChildProcess program({kProgram}, environment);
    const Window window = driver.WaitForWindow(kTitle, 30s);
    ASSERT_NE(window, 0u) << program.StandardError();

    const auto waitUntil = [](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    };
    // The client window is the frame's 640 x 480 child (the program replaces
    // it as it sets its pixel format); XWayland's root shows no window, so its
    // pixels are read from the window itself.
    const auto clientShot = [&] {
        for (Window child : driver.Children(window)) {
            const Rect rect = driver.Geometry(child);
            if (rect.width == 640 && rect.height == 480) {
                Image shot = driver.CaptureWindow(child);
                if (!shot.rgb.empty()) return std::make_pair(child, shot);
            }
        }
        return std::make_pair(Window{0}, Image{});
    };
    Window client = 0;
    ASSERT_TRUE(waitUntil([&] {
        const auto [child, shot] = clientShot();
        client = child;
        return !shot.rgb.empty() && shot.Pixel(320, 240) == 0;
    })) << "no frame presented";

    const Rect area = driver.Geometry(client);
    driver.Click(area.x + 300, area.y + 200);
    EXPECT_TRUE(waitUntil([&] {
        const Image shot = clientShot().second;
        return !shot.rgb.empty() && AnyNear(shot, 300, 200, 4, IsYellow);
    })) << "no marker where the click was";

    // Keys are not tried: headless weston has no keyboard to give XWayland's windows the focus.
    driver.SendDeleteWindow(window);
    EXPECT_EQ(program.Wait(30s), 0);
    EXPECT_EQ(program.StandardOutput(), StartupLines() + kShutdownLines);
    EXPECT_EQ(program.StandardError(), "");
}

}  // namespace
}  // namespace e2e
