// The real program's menus on Xvfb: where a drop-down opens at any place of
// the window on the screen, the text they show without usable fonts, and the
// colours at a depth of 16 bits.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "tests/support/curve_window.h"
#include "tests/support/transcript.h"

#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace e2e {
namespace {

constexpr int kScreenHeight = 768;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Key P prints the control points, none here: one empty line. The program
// that prints it is still running and took the key as the window's; one that
// chose "Exit" prints its shutdown lines instead.
bool PrintsAfterP(DesktopSession& session, const std::string& before) {
    session.driver().Key(XK_p);
    return session.WaitFor([&] { return session.program().StandardOutput().size() > before.size(); }) &&
           session.program().StandardOutput() == before + "\n";
}

// A click on a title opens its drop-down below the bar where it fits and
// above the bar where it does not; the drop-down never covers its title, and
// the click's release chooses nothing (File holds "Exit").
TEST(DesktopMenuTest, ADropDownOpensBelowTheBarOrAboveItAndAClickOnItsTitleChoosesNothing) {
    struct Case {
        int barY;
        std::size_t title;  // 0 File (2 items), 1 Algorithm (3 items)
        bool above;
    };
    const Case cases[] = {
        {0, 0, false},
        {0, 1, false},
        {680, 0, false},  // the File drop-down fits between the bar and the screen's bottom ...
        {680, 1, true},   // ... the taller Algorithm one does not
        {kScreenHeight - 40, 0, true},
        {kScreenHeight - 20, 1, true},
    };
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    for (const Case& c : cases) {
        SCOPED_TRACE("bar at y " + std::to_string(c.barY) + ", title " + std::to_string(c.title));
        ASSERT_TRUE(session.MoveWindowTo(100, c.barY)) << session.Error();
        const std::string before = session.program().StandardOutput();
        const Rect dropDown = session.OpenMenu(c.title);
        ASSERT_GT(dropDown.height, 0) << session.Error();
        const auto titles = session.Titles();
        ASSERT_GT(titles.size(), c.title);
        const Rect bar = session.bar();
        const Rect title = {bar.x + titles[c.title].first, bar.y, titles[c.title].second - titles[c.title].first + 1,
                            bar.height};
        EXPECT_FALSE(Overlap(dropDown, title));
        EXPECT_EQ(dropDown.y, c.above ? bar.y - dropDown.height : bar.y + bar.height);
        EXPECT_LE(dropDown.y + dropDown.height, kScreenHeight);

        // Still open after the release; Escape closes it and the next key is the window's.
        EXPECT_NE(session.driver().FindDropDown(), 0u);
        session.driver().Key(XK_Escape);
        EXPECT_TRUE(session.WaitFor([&] { return session.driver().FindDropDown() == 0; }));
        EXPECT_TRUE(PrintsAfterP(session, before)) << "the program ended or lost the key";
    }
    EXPECT_EQ(session.CloseAndWait(), 0);
}

// A press on a title, a drag down its drop-down and a release on an item
// choose the item, as on Win32: here "Exit", which ends the program.
TEST(DesktopMenuTest, APressOnATitleAndAReleaseOnAnItemChooseIt) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    const Rect dropDown = session.OpenMenu(0, true);
    const auto items = session.ItemRows(dropDown);
    ASSERT_EQ(items.size(), 2u) << "Clear Control Points, Exit; " << session.Error();
    session.driver().MoveTo(dropDown.CentreX(), dropDown.y + (items[1].first + items[1].second) / 2);
    session.driver().Button(1, false);
    EXPECT_EQ(session.program().Wait(std::chrono::seconds(30)), 0);
    EXPECT_EQ(session.program().StandardOutput(), StartupOutput() + kFirstPassLine + ShutdownOutput());
}

// Without a font that fontconfig finds, the menus fall back to the server's
// core fonts, and without those to a bitmap font of the program's own; one
// line on the standard error says which.
TEST(DesktopMenuTest, WithoutUsableFontsTheMenusStillShowTheirText) {
    // A name of this run's own: suites of other builds may run at the same time.
    const std::string config = testing::TempDir() + "ondrel_no_fonts-" + std::to_string(getpid()) + ".conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    struct Case {
        const char* what;
        ChildProcess::Environment environment;
        const char* errorLine;
        int scale;
        int shortestText;  // the titles' dark rows, at least
    };
    const Case cases[] = {
        {"no fontconfig font",
         {{"FONTCONFIG_FILE", config}},
         "ondrel: no usable Xft font; the menus use the X server's core font\n",
         1,
         1},
        {"no core font either",
         {{"FONTCONFIG_FILE", config}, {"ONDREL_TEST_NO_CORE_FONTS", "1"}},
         "ondrel: no usable Xft or core font; the menus use the built-in bitmap font\n",
         1,
         7},
        {"no core font either, at scale 2: the bitmap font's pixels 2 x 2",
         {{"FONTCONFIG_FILE", config}, {"ONDREL_TEST_NO_CORE_FONTS", "1"}, {"ONDREL_SCALE", "2"}},
         "ondrel: no usable Xft or core font; the menus use the built-in bitmap font\n",
         2,
         14},
    };
    DesktopSession session(24, BarLayout::ChildWindow, "3840x2160");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle, c.environment)) << session.Error();
        const Image bar = session.driver().Capture(session.bar());
        EXPECT_EQ(DarkRuns(bar, true, 8 * c.scale).size(), 3u) << "File, Algorithm, Shells Toggle";
        const auto textRows = DarkRuns(bar, false, 1);
        ASSERT_FALSE(textRows.empty());
        EXPECT_GE(textRows.back().second - textRows.front().first + 1, c.shortestText);
        const Rect dropDown = session.OpenMenu(1);
        EXPECT_EQ(session.ItemRows(dropDown).size(), 3u) << "NLI, BB-Form, Midpoint Subdivision; " << session.Error();
        session.driver().Key(XK_Escape);
        EXPECT_TRUE(session.WaitFor([&] { return session.driver().FindDropDown() == 0; }));
        EXPECT_EQ(session.CloseAndWait(), 0);
        EXPECT_EQ(session.program().StandardError(), c.errorLine);
    }
}

// The screen shrinks and grows back (RANDR) while the program runs: a
// drop-down that fits below the bar on the tall screen opens above it on the
// short one, and below it again once the screen is tall again.
TEST(DesktopMenuTest, ADropDownIsPlacedForTheScreenSizeOfNow) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    ASSERT_TRUE(session.MoveWindowTo(100, 520)) << session.Error();
    const auto titles = session.Titles();
    ASSERT_EQ(titles.size(), 3u);
    XDriver& driver = session.driver();
    const Rect bar = session.bar();
    struct Step {
        int screenHeight;
        bool above;
    };
    for (const Step& step : {Step{kScreenHeight, false}, Step{600, true}, Step{kScreenHeight, false}}) {
        SCOPED_TRACE("screen height " + std::to_string(step.screenHeight));
        ASSERT_TRUE(driver.SetScreenSize(1024, step.screenHeight));
        // Algorithm: 3 items, taller than the 60 pixels below the bar on the short screen.
        driver.Click(bar.x + (titles[1].first + titles[1].second) / 2, bar.CentreY());
        Window shown = 0;
        ASSERT_TRUE(session.WaitFor([&] { return (shown = driver.FindDropDown()) != 0; }));
        const Rect dropDown = driver.Geometry(shown);
        EXPECT_EQ(dropDown.y, step.above ? bar.y - dropDown.height : bar.y + bar.height);
        EXPECT_LE(dropDown.y + dropDown.height, step.screenHeight);
        driver.Key(XK_Escape);
        EXPECT_TRUE(session.WaitFor([&] { return driver.FindDropDown() == 0; }));
    }
    EXPECT_EQ(session.CloseAndWait(), 0);
}

// A drop-down opens on the monitor that holds its title, within it: flipped
// above the bar where the bar is near the bottom of a shorter monitor,
// moved onto the screen where the bar is above the screen's top (the
// keyboard opens it there: F10, Right, Down).
TEST(DesktopMenuTest, ADropDownStaysOnTheMonitorOfItsTitle) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    XDriver& driver = session.driver();
    const Window window = session.window();
    auto openByKeyboard = [&]() -> Rect {
        driver.Focus(window);
        driver.Key(XK_F10);
        driver.Key(XK_Right);
        driver.Key(XK_Down);
        Window shown = 0;
        if (!session.WaitFor([&] { return (shown = driver.FindDropDown()) != 0; })) return {};
        return driver.Geometry(shown);
    };
    auto close = [&] {
        driver.Key(XK_Escape);
        driver.Key(XK_Escape);
        return session.WaitFor([&] { return driver.FindDropDown() == 0; });
    };

    driver.MoveWindow(window, 100, -60);
    ASSERT_TRUE(session.WaitFor([&] { return driver.Geometry(window).y == -60; }));
    const Rect offTop = openByKeyboard();
    ASSERT_GT(offTop.height, 0) << "no drop-down opened";
    EXPECT_EQ(offTop.y, 0) << "the drop-down is off the screen's top";
    ASSERT_TRUE(close());

    // Two monitors side by side, the right one 400 pixels tall.
    ASSERT_TRUE(driver.SetMonitors({{0, 0, 512, 768}, {512, 0, 512, 400}})) << "the server sets no monitors";
    ASSERT_TRUE(session.MoveWindowTo(560, 330)) << session.Error();
    const Rect bar = session.bar();
    const Rect onShort = openByKeyboard();
    ASSERT_GT(onShort.height, 0) << "no drop-down opened";
    EXPECT_EQ(onShort.y, bar.y - onShort.height) << "not above the bar on the shorter monitor";
    EXPECT_LE(onShort.y + onShort.height, 400);
    EXPECT_GE(onShort.x, 512);
    ASSERT_TRUE(close());
    EXPECT_EQ(session.CloseAndWait(), 0);
}

// Whether any dark pixel lies in the image's outermost rows or columns: text
// cut off at an edge.
bool DarkAtEdge(const Image& image) {
    for (int x = 0; x < image.width; ++x)
        if (IsDark(image.Pixel(x, 0)) || IsDark(image.Pixel(x, image.height - 1))) return true;
    for (int y = 0; y < image.height; ++y)
        if (IsDark(image.Pixel(0, y)) || IsDark(image.Pixel(image.width - 1, y))) return true;
    return false;
}

// A font setting that scales every font four times makes the bar taller, in
// two rows where the titles no longer fit side by side; nothing is cut off,
// and the client area keeps its 640 x 480. The drop-downs' items grow too.
TEST(DesktopMenuTest, TheMenuBarFollowsItsFont) {
    const std::string config = testing::TempDir() + "ondrel_big_fonts-" + std::to_string(getpid()) + ".conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                             "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                             "<match target=\"pattern\"><edit name=\"pixelsize\" mode=\"assign\">"
                             "<times><name>pixelsize</name><double>4</double></times></edit></match>\n"
                             "</fontconfig>\n";
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle, {{"FONTCONFIG_FILE", config}})) << session.Error();
    EXPECT_EQ(session.client().width, 640);
    EXPECT_EQ(session.client().height, 480);
    const Rect bar = session.bar();
    EXPECT_EQ(bar.y + bar.height, session.client().y);
    const Image shown = session.driver().Capture(bar);
    EXPECT_EQ(DarkRuns(shown, false, 8).size(), 2u) << "two rows of titles";
    EXPECT_FALSE(DarkAtEdge(shown)) << "a title is cut off";

    // File, opened from the keyboard: below its row, its items as tall as their text.
    XDriver& driver = session.driver();
    driver.Key(XK_F10);
    driver.Key(XK_Down);
    Window dropDown = 0;
    ASSERT_TRUE(session.WaitFor([&] { return (dropDown = driver.FindDropDown()) != 0; }));
    const Rect area = driver.Geometry(dropDown);
    EXPECT_LT(area.y, bar.y + bar.height) << "below the first row, over the second";
    EXPECT_TRUE(session.WaitFor([&] { return session.ItemRows(area).size() == 2; })) << "Clear Control Points, Exit";
    EXPECT_FALSE(DarkAtEdge(driver.Capture(area))) << "an item is cut off";
    session.driver().Key(XK_Escape);
    EXPECT_TRUE(session.WaitFor([&] { return session.driver().FindDropDown() == 0; }));
    EXPECT_EQ(session.CloseAndWait(), 0);
    EXPECT_EQ(session.program().StandardError(), "");
}

// At 16 bits a pixel is no 0xRRGGBB value: the frame's grey, seen where the
// frame is larger than what it holds, is allocated for the screen's visual.
TEST(DesktopMenuTest, AtSixteenBitsTheFrameIsGrey) {
    DesktopSession session(16);
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    const Rect client = session.client();
    session.driver().ResizeWindow(session.window(), client.width + 40, client.height + 40);
    const Rect beside = {client.x + client.width + 20, client.CentreY(), 1, 1};
    std::uint32_t pixel = 0;
    const bool grey = session.WaitFor(
        [&] {
            pixel = session.driver().Capture(beside).Pixel(0, 0);
            return std::abs(Red(pixel) - 0xAB) <= 8 && std::abs(Green(pixel) - 0xAB) <= 4 &&
                   std::abs(Blue(pixel) - 0xAB) <= 8;
        },
        std::chrono::seconds(5));
    char shown[16];
    std::snprintf(shown, sizeof shown, "%06X", pixel);
    EXPECT_TRUE(grey) << "beside the client area: " << shown;
    // The menu bar's titles are drawn in their colours too.
    EXPECT_EQ(session.Titles().size(), 3u);
    EXPECT_EQ(session.CloseAndWait(), 0);
}

}  // namespace
}  // namespace e2e
