// The window on a HiDPI screen: shown at a whole factor, the program's own
// picture and transcript those of scale 1.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "program_under_test.h"

#include "tests/support/curve_window.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <map>
#include <optional>

namespace e2e {
namespace {

using namespace std::chrono_literals;

const std::string kProgram = ProgramUnderTest();

// In the program's pixels; the drag takes the second point to kDragEnd.
struct ClientPoint {
    int x;
    int y;
};
const ClientPoint kClicks[] = {{230, 400}, {330, 90}, {480, 140}, {600, 420}};
const ClientPoint kDragEnd = {380, 250};

// What one run of the same input showed and printed.
struct ScriptRun {
    Rect frame;
    Rect client;
    std::vector<long> sizeHints;
    Image picture;  // the client area once everything is drawn
    int barHeight = 0;
    int barTextHeight = 0;  // the dark rows of the bar's titles
    std::vector<std::pair<int, int>> itemRows;
    std::string output;
    std::string error;
};

// A screen pixel inside the program's pixel: its first one for the first
// clicks, its last for the others, so both ends of the division are used.
int OnScreen(int position, int scale, bool last) { return position * scale + (last ? scale - 1 : 0); }

ScriptRun RunScript(DesktopSession& session, int scale) {
    ScriptRun run;
    XDriver& driver = session.driver();
    const Rect client = session.client();
    run.client = client;
    run.frame = driver.Geometry(session.window());
    run.sizeHints = driver.Property(session.window(), "WM_NORMAL_HINTS");
    auto markerAt = [&](ClientPoint point) {
        return session.WaitFor([&] {
            const int reach = 4 * scale;
            const Image around = driver.Capture(
                {client.x + point.x * scale - reach, client.y + point.y * scale - reach, 2 * reach + 1, 2 * reach + 1});
            return AnyNear(around, reach, reach, reach, IsYellow);
        });
    };
    for (std::size_t i = 0; i < std::size(kClicks); ++i) {
        const bool last = i % 2 == 1;
        driver.Click(client.x + OnScreen(kClicks[i].x, scale, last), client.y + OnScreen(kClicks[i].y, scale, last));
        EXPECT_TRUE(markerAt(kClicks[i])) << "no marker at " << kClicks[i].x << "," << kClicks[i].y;
    }
    // The right drag takes the nearest point along, to where it was released.
    driver.MoveTo(client.x + OnScreen(kClicks[1].x, scale, false), client.y + OnScreen(kClicks[1].y, scale, false));
    driver.Button(3, true);
    driver.MoveTo(client.x + OnScreen(300, scale, true), client.y + OnScreen(180, scale, true));
    driver.MoveTo(client.x + OnScreen(kDragEnd.x, scale, true), client.y + OnScreen(kDragEnd.y, scale, true));
    driver.Button(3, false);
    EXPECT_TRUE(markerAt(kDragEnd)) << "the dragged point is not where it was released";
    // A wheel notch moves t, and the shells with it.
    driver.MoveTo(client.CentreX(), client.CentreY());
    driver.Button(4, true);
    driver.Button(4, false);
    // P, and D in a later pass: once D has printed, the frame of the pass
    // that took the wheel and P has been presented.
    for (const KeySym key : {XK_p, XK_d}) {
        const std::size_t before = session.program().StandardOutput().size();
        driver.Key(key);
        EXPECT_TRUE(session.WaitFor([&] { return session.program().StandardOutput().size() > before; }));
    }
    // The picture once it holds still for a few looks.
    Image shot;
    int stillLooks = 0;
    session.WaitFor([&] {
        Image now = driver.Capture(client);
        stillLooks = now.rgb == shot.rgb ? stillLooks + 1 : 0;
        shot = std::move(now);
        return stillLooks >= 3;
    });
    run.picture = shot;

    const Image bar = driver.Capture(session.bar());
    run.barHeight = bar.height;
    const auto rows = DarkRuns(bar, false, 1);
    if (!rows.empty()) run.barTextHeight = rows.back().second - rows.front().first + 1;
    const Rect dropDown = session.OpenMenu(kAlgorithmMenu);
    run.itemRows = session.ItemRows(dropDown);
    const Rect frame = driver.Geometry(session.window());
    EXPECT_TRUE(WritePng(driver.Capture({frame.x, frame.y, frame.width, dropDown.y + dropDown.height - frame.y}),
                         std::string(ONDREL_TEST_PICTURES "/ondrel_desktop_scale_") + std::to_string(scale) + ".png"));
    driver.Key(XK_Escape);
    session.WaitFor([&] { return driver.FindDropDown() == 0; });

    // Another program resizes the fixed-size window: it asks back for its own size.
    driver.ResizeWindow(session.window(), run.frame.width / 2, run.frame.height / 2);
    EXPECT_TRUE(session.WaitFor([&] {
        const Rect now = driver.Geometry(session.window());
        return now.width == run.frame.width && now.height == run.frame.height;
    })) << "the window did not take its size back";

    EXPECT_EQ(session.CloseAndWait(), 0);
    run.output = session.program().StandardOutput();
    run.error = session.program().StandardError();
    return run;
}

// Whatever the tests' own environment holds.
const ChildProcess::Environment kNoScaleVariables = {{"ONDREL_SCALE", std::nullopt}, {"GDK_SCALE", std::nullopt}};

// The same input at scale 1, on a screen of the usual size.
const ScriptRun& ReferenceRun() {
    static const ScriptRun reference = [] {
        DesktopSession session;
        EXPECT_TRUE(session.Start(kProgram, kTitle, kNoScaleVariables)) << session.Error();
        return RunScript(session, 1);
    }();
    return reference;
}

struct ScaleCase {
    const char* name;
    const char* resources;  // as xrdb sets them
    ChildProcess::Environment environment;
    int scale;
    const char* error;  // on the standard error
};

class DesktopScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DesktopScaleTest, TheWindowIsScaledAndTheProgramSeesWhatItSeesAtScaleOne) {
    const ScaleCase& c = GetParam();
    const ScriptRun& reference = ReferenceRun();
    ASSERT_EQ(reference.client.width, 640);
    ASSERT_EQ(reference.client.height, 480);

    DesktopSession session(24, BarLayout::ChildWindow, "3840x2160");
    ASSERT_TRUE(session.Error().empty()) << session.Error();
    session.driver().SetResources(c.resources);
    ASSERT_TRUE(session.Start(kProgram, kTitle, c.environment)) << session.Error();
    const int s = c.scale;
    const ScriptRun run = RunScript(session, s);

    // The client area and the bar scaled; the size hints follow the frame.
    EXPECT_EQ(run.client.width, 640 * s);
    EXPECT_EQ(run.client.height, 480 * s);
    EXPECT_EQ(run.barHeight, reference.barHeight * s);
    EXPECT_EQ(run.frame.width, 640 * s);
    EXPECT_EQ(run.frame.height, run.barHeight + 480 * s);
    ASSERT_GE(run.sizeHints.size(), 9u);
    EXPECT_EQ((std::vector<long>{run.sizeHints[5], run.sizeHints[6], run.sizeHints[7], run.sizeHints[8]}),
              (std::vector<long>{run.frame.width, run.frame.height, run.frame.width, run.frame.height}));

    // The menus' text drawn at s times its size, not at 96-dpi size; the
    // font's hinting at each size moves it by a few pixels.
    EXPECT_NEAR(run.barTextHeight, reference.barTextHeight * s, reference.barTextHeight * s / 5);
    ASSERT_EQ(run.itemRows.size(), 3u);
    ASSERT_EQ(reference.itemRows.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        const int pitch = run.itemRows[i].first - run.itemRows[i - 1].first;
        const int referencePitch = reference.itemRows[i].first - reference.itemRows[i - 1].first;
        EXPECT_NEAR(pitch, referencePitch * s, s) << "item row " << i;
    }

    // The picture: the frame of scale 1, each pixel s x s.
    ASSERT_EQ(run.picture.width, 640 * s);
    ASSERT_EQ(run.picture.height, 480 * s);
    ASSERT_EQ(reference.picture.width, 640);
    int differing = 0;
    for (int y = 0; y < run.picture.height; ++y)
        for (int x = 0; x < run.picture.width; ++x)
            if (run.picture.Pixel(x, y) != reference.picture.Pixel(x / s, y / s)) ++differing;
    EXPECT_EQ(differing, 0) << "pixels that are not the scale-1 frame's";

    // The program saw the same clicks, drag and wheel: the same transcript.
    EXPECT_EQ(run.output, reference.output);
    EXPECT_NE(run.output.find("(380,250)"), std::string::npos) << run.output;
    EXPECT_EQ(run.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, DesktopScaleTest,
    ::testing::Values(
        ScaleCase{"XftDpi192", "Xft.dpi:\t192\n", kNoScaleVariables, 2, ""},
        ScaleCase{"OndrelScale3OverXftDpi", "Xft.dpi:\t192\n", {{"ONDREL_SCALE", "3"}, {"GDK_SCALE", "2"}}, 3, ""},
        ScaleCase{"RefusedOndrelScaleLeavesItToXftDpi",
                  "Xft.dpi:\t192\n",
                  {{"ONDREL_SCALE", "7"}, {"GDK_SCALE", std::nullopt}},
                  2,
                  "ondrel: ONDREL_SCALE is not 1, 2, 3 or 4; ignored\n"}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
