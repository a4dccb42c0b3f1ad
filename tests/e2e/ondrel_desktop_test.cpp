// The real program on a real X server (Xvfb), driven as a user drives it.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "weston_server.h"

#include "curves/math_manager.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr char kTitle[] = "Ondrel Project 1 (640x480) - Vantrigg -";

// The program and its desktop entry: the build's, or those that the package
// installed when its check names them.
std::string FromEnvironmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}
const std::string kProgram = FromEnvironmentOr("ONDREL_TEST_PROGRAM", ONDREL_EXE);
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

std::string Format(const char* format, int a, int b = 0, int c = 0) {
    char line[128];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

std::string StartupLines() {
    std::string lines = "Setting Up Window...\nShowing Window...\n\nMath Manager Started...\n"
                        "Math_Manager: Generating Pascal's Triangle with 20 rows...\n";
    for (int row = 0; row < 20; ++row) {
        long long entry = 1;
        for (int i = 0; i <= row; ++i) {
            lines += std::to_string(entry) + " ";
            entry = entry * (row - i) / (i + 1);
        }
        lines += "\n";
    }
    return lines + "Display (7 choose 5): 21\nGE: Constructor called\nGE: Engine Intialized\n"
                   "Number of display points: 0\n";
}

const std::string kShutdownLines = "GE: Deconstructor Called\nGE: Released\n";

Math_Manager CurveThroughClicks(CurveAlgorithm algorithm) {
    Math_Manager curves;
    curves.GeneratePascalsTriangle();
    curves.controlPoints = kClicks;
    curves.showShells = true;
    curves.Recompute(algorithm, 9);
    return curves;
}

// What key D prints for the clicked points at the start-up detail level 9.
std::string DisplayPointLines(CurveAlgorithm algorithm) {
    const Math_Manager curves = CurveThroughClicks(algorithm);
    std::string lines;
    for (std::size_t i = 0; i < curves.displayPoints.size(); ++i)
        lines += Format("P%d: (%d,%d),\n", static_cast<int>(i), static_cast<int>(curves.displayPoints[i].x),
                        static_cast<int>(curves.displayPoints[i].y));
    return lines + Format("Number of display points: %d\n", static_cast<int>(curves.displayPoints.size()));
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

TEST_F(DesktopTest, ChoosingBBFormPrintsTheBBFormPointsAndTheMenusShowTheChoice) {
    const ItemLook plain{false, false};
    const ItemLook checked{true, false};
    ClickControlPoints();
    const Rect dropDown = session_.OpenMenu(1);
    const auto items = session_.ItemRows(dropDown);
    ASSERT_EQ(items.size(), 3u) << "items NLI, BB-Form, Midpoint Subdivision; " << session_.Error();
    EXPECT_EQ(ItemLooks(session_.driver().Capture(dropDown)), (std::vector<ItemLook>{checked, plain, plain}));
    session_.driver().Click(dropDown.CentreX(), dropDown.y + (items[1].first + items[1].second) / 2);
    EXPECT_TRUE(DropDownCloses());

    // The menus show what the window procedure set when they opened.
    EXPECT_EQ(ItemLooks(session_.driver().Capture(session_.OpenMenu(1))),
              (std::vector<ItemLook>{plain, checked, plain}));
    session_.driver().Key(XK_Escape);
    EXPECT_TRUE(DropDownCloses());
    EXPECT_EQ(ItemLooks(session_.driver().Capture(session_.OpenMenu(2))), (std::vector<ItemLook>{{true, true}}))
        << "Display Shells: checked, grayed under BB-Form";
    session_.driver().Key(XK_Escape);
    EXPECT_TRUE(DropDownCloses());

    PressAndAwait(XK_d, StartupLines() + DisplayPointLines(BBForm));
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(Output(), StartupLines() + DisplayPointLines(BBForm) + kShutdownLines);
}

TEST_F(DesktopTest, ScreenshotShowsMarkersCurveShellsAndMenu) {
    ClickControlPoints();
    const Math_Manager curves = CurveThroughClicks(NLI);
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

    const Rect dropDown = session_.OpenMenu(1);
    EXPECT_EQ(session_.ItemRows(dropDown).size(), 3u) << session_.Error();
    const Rect frame = session_.driver().Geometry(session_.window());
    const Image shot = session_.driver().Capture(frame);
    // The menu bar: light, its three titles in dark text.
    const Image bar = shot.Crop(0, 0, session_.bar().width, session_.bar().height);
    EXPECT_EQ(DarkRuns(bar, true, 8).size(), 3u);
    EXPECT_FALSE(IsDark(bar.Pixel(bar.width - 2, bar.height / 2)));
    EXPECT_TRUE(WritePng(shot, "ondrel_desktop_screenshot.png"));
    EXPECT_EQ(session_.CloseAndWait(), 0);
}

TEST_F(DesktopTest, EscapeOrAClickElsewhereClosesTheDropDownAndPlacesNoPoint) {
    session_.OpenMenu(0);
    session_.driver().Key(XK_Escape);
    EXPECT_TRUE(DropDownCloses()) << "Escape; " << session_.Error();
    session_.OpenMenu(2);
    session_.driver().Click(session_.client().x + 500, session_.client().y + 300);
    EXPECT_TRUE(DropDownCloses()) << "a click elsewhere; " << session_.Error();
    PressAndAwait(XK_p, StartupLines() + "\n");
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(Output(), StartupLines() + "\n" + kShutdownLines);
}

TEST_F(DesktopTest, LostConnectionEndsTheProgramThroughItsShutdown) {
    session_.DisconnectDriver();
    session_.server().Stop();
    EXPECT_EQ(session_.program().Wait(30s), 0);
    EXPECT_EQ(Output(), StartupLines() + kShutdownLines);
}

TEST(DesktopNoServerTest, UnreachableDisplayGivesOneErrorLineAndExitCode1) {
    ChildProcess::Environment environment{{"DISPLAY", ":9417"}};
    AddTestEnvironment(environment);
    ChildProcess program({kProgram}, environment);
    EXPECT_EQ(program.Wait(30s), 1);
    EXPECT_EQ(program.StandardOutput(), "");
    EXPECT_EQ(program.StandardError(), "ondrel: cannot open display \":9417\"\n");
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
