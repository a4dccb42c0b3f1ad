// Presented frames: black background, grey control polygon, red curve, blue
// shells under NLI only, and a yellow square outline on every control point.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/support/program_run.h"

namespace {

enum class Ink { Black, Yellow, Grey, Red, Blue, Other };

// The colours as an RGBA8 buffer holds them (0.3 * 255 = 76.5 may round either way).
Ink InkOf(std::uint32_t rgba) {
    const int r = static_cast<int>(rgba >> 24);
    const int g = static_cast<int>((rgba >> 16) & 0xFF);
    const int b = static_cast<int>((rgba >> 8) & 0xFF);
    const auto is = [&](int er, int eg, int eb) {
        return std::abs(r - er) <= 1 && std::abs(g - eg) <= 1 && std::abs(b - eb) <= 1;
    };
    if (is(0, 0, 0)) return Ink::Black;
    if (is(255, 255, 0)) return Ink::Yellow;
    if (is(77, 77, 77) || is(76, 76, 76)) return Ink::Grey;
    if (is(179, 26, 26) || is(178, 25, 25)) return Ink::Red;
    if (is(51, 51, 204)) return Ink::Blue;
    return Ink::Other;
}

Ink InkAt(const headless::Frame& frame, int x, int y) { return InkOf(frame.Pixel(x, y)); }

// Lines are one pixel wide; a point of a line lights a pixel next to it.
bool InkNear(const headless::Frame& frame, float x, float y, Ink ink) {
    const int cx = static_cast<int>(x);
    const int cy = static_cast<int>(y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (InkAt(frame, cx + dx, cy + dy) == ink) return true;
        }
    }
    return false;
}

int CountInk(const headless::Frame& frame, Ink ink) {
    int count = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            count += InkAt(frame, x, y) == ink ? 1 : 0;
        }
    }
    return count;
}

Point2 Along(const Point2& a, const Point2& b, float s) { return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s}; }

// Every segment of the polyline shows the ink at the given fractions of its length.
void ExpectPolylineInk(const headless::Frame& frame, const PointList& points, Ink ink, const char* what,
                       std::initializer_list<float> fractions = {0.25f, 0.5f, 0.75f}) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (float s : fractions) {
            const Point2 p = Along(points[i], points[i + 1], s);
            EXPECT_TRUE(InkNear(frame, p.x, p.y, ink))
                << what << " segment " << i << " at " << s << ": (" << p.x << ", " << p.y << ")";
        }
    }
}

// The outline of the 5-pixel square: yellow on all four sides, within a pixel
// of the outline, and not inside it.
void ExpectMarker(const headless::Frame& frame, const Point2& point) {
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    int left = 0, right = 0, top = 0, bottom = 0;
    for (int py = y - 5; py <= y + 5; ++py) {
        for (int px = x - 5; px <= x + 5; ++px) {
            if (InkAt(frame, px, py) != Ink::Yellow) continue;
            EXPECT_TRUE(std::abs(px - x) <= 3 && std::abs(py - y) <= 3)
                << "yellow outside the marker of (" << x << ", " << y << ") at (" << px << ", " << py << ")";
            EXPECT_FALSE(std::abs(px - x) <= 1 && std::abs(py - y) <= 1)
                << "yellow inside the marker of (" << x << ", " << y << ") at (" << px << ", " << py << ")";
            left += px <= x - 2 ? 1 : 0;
            right += px >= x + 2 ? 1 : 0;
            top += py <= y - 2 ? 1 : 0;
            bottom += py >= y + 2 ? 1 : 0;
        }
    }
    EXPECT_GE(left, 4) << "left side of the marker of (" << x << ", " << y << ")";
    EXPECT_GE(right, 4) << "right side";
    EXPECT_GE(top, 4) << "top side";
    EXPECT_GE(bottom, 4) << "bottom side";
}

// The first shell touches the curve at the fraction t of its length, where
// the curve covers it: look near its ends.
constexpr std::initializer_list<float> kShellFractions = {0.2f, 0.8f};

const PointList kArch = {{100.0f, 400.0f}, {320.0f, 60.0f}, {540.0f, 400.0f}};

struct SceneCase {
    const char* name;
    PointList points;
    std::function<void()> script;  // after the clicks
    CurveAlgorithm algorithm;
    bool shellsShown;
};

void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.name; }

class ScenePixels : public ProgramTest, public testing::WithParamInterface<SceneCase> {};

TEST_P(ScenePixels, DrawTheModelInItsColours) {
    const SceneCase& scene = GetParam();
    ClickEach(scene.points);
    scene.script();
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();
    const headless::Frame& frame = run.lastFrame;
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);

    EXPECT_EQ(InkAt(frame, 2, 2), Ink::Black);
    EXPECT_EQ(InkAt(frame, 637, 477), Ink::Black);
    EXPECT_EQ(CountInk(frame, Ink::Other), 0);

    for (const Point2& point : scene.points) {
        ExpectMarker(frame, point);
    }
    if (scene.points.size() >= 2) {
        ExpectPolylineInk(frame, scene.points, Ink::Grey, "control polygon");
    } else {
        EXPECT_EQ(CountInk(frame, Ink::Grey), 0);
    }

    const auto model = ReferenceModel(scene.points, scene.algorithm, 9);
    if (scene.points.size() >= 3) {
        // Samples of the curve away from its ends, where polygon and markers cover it.
        const PointList& curve = model->displayPoints;
        for (std::size_t i = curve.size() / 8; i < curve.size() - curve.size() / 8; i += curve.size() / 8) {
            EXPECT_TRUE(InkNear(frame, curve[i].x, curve[i].y, Ink::Red)) << "curve point " << i;
        }
    } else {
        EXPECT_EQ(CountInk(frame, Ink::Red), 0);
    }

    if (scene.shellsShown) {
        ASSERT_FALSE(model->shells.empty());
        ExpectPolylineInk(frame, model->shells.front(), Ink::Blue, "first shell", kShellFractions);
    } else {
        EXPECT_EQ(CountInk(frame, Ink::Blue), 0);
    }
}

void Nothing() {}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ScenePixels,
    testing::Values(
        SceneCase{"OnePointShowsOnlyItsMarker", {{200.0f, 150.0f}}, Nothing, NLI, false},
        SceneCase{"TwoPointsShowTheSegmentAndMarkers", {{150.0f, 350.0f}, {452.0f, 131.0f}}, Nothing, NLI, false},
        // Only the clicks ask for a recompute here: theirs copies displayShells into the model.
        SceneCase{"ThreePointsUnderNliShowCurveAndShells", kArch, Nothing, NLI, true},
        SceneCase{"BBFormShowsNoShells", kArch, [] { ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_BBFORM); }, BBForm,
                  false},
        SceneCase{"MidpointSubdivisionShowsNoShells", kArch,
                  [] { ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_MIDPOINT); }, MidpointSubdivision, false},
        SceneCase{"DisplayShellsOff", kArch, [] { ChooseMenuItem(kShellsMenu, ID_SHELLS_DISPLAY); }, NLI, false}),
    [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// The wheel moves t; the recompute that it asks for moves the shells with it.
TEST_F(ProgramTest, WheelStepsMoveTheShells) {
    ClickEach(kArch);
    for (int i = 0; i < 5; ++i) {
        headless::Wheel(1);
        headless::EndPass();
    }
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    float t = 0.5f;
    for (int i = 0; i < 5; ++i) {
        t = static_cast<float>(static_cast<double>(t) + static_cast<double>(0.02f));
    }
    const auto moved = ReferenceModel(kArch, NLI, 9, t);
    ExpectPolylineInk(run.lastFrame, moved->shells.front(), Ink::Blue, "shell at the new t", kShellFractions);
    // At t = 0.5 the first shell was the line y = 230 from x = 210 to 430.
    EXPECT_FALSE(InkNear(run.lastFrame, 250.0f, 230.0f, Ink::Blue));
}

// A clear leaves the old shells in the model; the clicks that follow recompute
// before two points are held again, so the old shells are never drawn.
TEST_F(ProgramTest, ShellsFromBeforeAClearAreNotDrawnAgain) {
    ClickEach(kArch);
    headless::Key('C');
    headless::EndPass();
    const PointList two = {{150.0f, 350.0f}, {452.0f, 131.0f}};
    ClickEach(two);
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(CountInk(run.lastFrame, Ink::Blue), 0);
    ExpectPolylineInk(run.lastFrame, two, Ink::Grey, "control polygon");
}

TEST_F(ProgramTest, ClearLeavesOnlyTheBackground) {
    ClickEach(kArch);
    headless::Key('C');
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(CountInk(run.lastFrame, Ink::Black), 640 * 480);
}

}  // namespace
