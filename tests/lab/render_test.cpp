// A render's PNG holds exactly the pixels of the program's own frame for the
// same points and algorithm.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "curves/curve_limits.h"
#include "lab/algorithm_names.h"
#include "lab/drawing/accuracy_chart.h"
#include "lab/drawing/error_map.h"
#include "lab/drawing/png_render.h"
#include "lab/input/presets.h"
#include "lab/drawing/scene.h"
#include "lab_run.h"
#include "resources/resource_ids.h"
#include "tests/support/program_run.h"

namespace {

// The PNG file as 8-bit RGB rows, through libpng's reader.
lab::Image ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    lab::Image read;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return read;
    image.format = PNG_FORMAT_RGB;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    read.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr) == 0) read.rgb.clear();
    return read;
}

struct RenderCase {
    const char* name;
    std::function<void()> choose;  // the program's menu choice, if any
    lab::RenderOptions options;
};

lab::RenderOptions Options(CurveAlgorithm algorithm, std::optional<float> shellsT) {
    lab::RenderOptions options;
    options.algorithm = algorithm;
    options.shellsT = shellsT;
    return options;
}

class RenderPng : public ProgramTest, public testing::WithParamInterface<RenderCase> {};

TEST_P(RenderPng, EqualsTheProgramsFrame) {
    const PointList points{{90, 400}, {180, 70}, {420, 120}, {300, 330}, {590, 420}};
    ClickEach(points);
    if (GetParam().choose) {
        GetParam().choose();
        headless::EndPass();
    }
    CloseInNextPass();
    const ProgramRun run = RunProgram();
    ASSERT_GT(run.presentedFrames, 0);

    const std::string path = TempPath(std::string(GetParam().name) + ".png");
    lab::WritePng(path, lab::RenderFrame(lab::BuildScene(points, GetParam().options)));
    const lab::Image image = ReadPng(path);

    ASSERT_EQ(image.width, run.lastFrame.width);
    ASSERT_EQ(image.height, run.lastFrame.height);
    ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    int differing = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t frame = run.lastFrame.Pixel(x, y) >> 8;  // RGB of 0xRRGGBBAA
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
            const std::uint32_t png =
                (std::uint32_t{image.rgb[i]} << 16) | (std::uint32_t{image.rgb[i + 1]} << 8) | image.rgb[i + 2];
            if (png != frame && differing++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): png " << std::hex << png << ", frame " << frame;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// The program shows the shells at t = 0.5 under NLI from the start.
INSTANTIATE_TEST_SUITE_P(
    Algorithms, RenderPng,
    testing::Values(RenderCase{"Nli", nullptr, Options(NLI, 0.5f)},
                    RenderCase{"BBForm", [] { ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_BBFORM); },
                               Options(BBForm, std::nullopt)},
                    RenderCase{"Midpoint", [] { ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_MIDPOINT); },
                               Options(MidpointSubdivision, std::nullopt)}),
    [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

// With --all the three curves coincide at detail 9, and each still shows:
// across the loop's curve, NLI's red either side of BB-Form's green either
// side of midpoint subdivision's blue. The legend's text, in the layer's
// bitmap font, is in the top-left corner.
TEST(RenderPngAll, EachCurveVisibleWithALegend) {
    lab::RenderOptions options;
    options.all = true;
    const lab::Scene scene = lab::BuildScene(lab::PresetPoints("loop", 1), options);
    const lab::Image image = lab::RenderFrame(scene);
    const auto pixel = [&](int x, int y) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
        return (std::uint32_t{image.rgb[i]} << 16) | (std::uint32_t{image.rgb[i + 1]} << 8) | image.rgb[i + 2];
    };
    const auto colour = [](CurveAlgorithm algorithm) {
        const Colour c = lab::OverlayColour(algorithm);
        return (std::uint32_t{lab::ColourChannel(c.r)} << 16) | (std::uint32_t{lab::ColourChannel(c.g)} << 8) |
               lab::ColourChannel(c.b);
    };
    // The loop's top, at t = 1/2: (320, 175) on the curve, which runs
    // horizontally there; a column across it.
    // The frame buffer may round a channel's half the other way.
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
            if (d < -1 || d > 1) return false;
        }
        return true;
    };
    std::vector<CurveAlgorithm> column;
    for (int y = 168; y <= 182; ++y) {
        for (CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
            if (near(pixel(320, y), colour(algorithm))) column.push_back(algorithm);
        }
    }
    EXPECT_EQ(column, (std::vector<CurveAlgorithm>{NLI, BBForm, MidpointSubdivision, BBForm, NLI}));
    int text = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 40; x < 300; ++x) text += pixel(x, y) == 0xE6E6E6u ? 1 : 0;
    }
    EXPECT_GT(text, 500);  // three lines of 2 x 2 glyph pixels
    // Without --all, no legend.
    const lab::Image plain = lab::RenderFrame(lab::BuildScene(lab::PresetPoints("loop", 1), lab::RenderOptions{}));
    EXPECT_EQ(std::count(plain.rgb.begin(), plain.rgb.end(), std::uint8_t{230}), 0);
}

// The error map's PNG: three frames side by side, the curve's pixels in the
// colours of its segments, the legend's text in the first panel only.
TEST(RenderPngErrorMap, ThreePanelsOnOneScale) {
    const std::string path = TempPath("error-map.png");
    const LabRun run = RunLab({"render", "--preset", "loop", "--detail", "4", "--error-map", "--all", "-o", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const lab::Image image = ReadPng(path);
    ASSERT_EQ(image.width, 1920);
    ASSERT_EQ(image.height, 480);
    lab::RenderOptions options;
    options.detail = 4;
    options.all = true;
    const std::vector<lab::Scene> panels = lab::BuildErrorMap(lab::PresetPoints("loop", 1), options);
    ASSERT_EQ(panels.size(), 3u);
    const auto rgb = [&](int x, int y) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
        return std::array<int, 3>{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
    };
    for (std::size_t k = 0; k < panels.size(); ++k) {
        // The panel's own frame, shifted into place, is what the file holds.
        const lab::Image frame = lab::RenderFrame(panels[k]);
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3;
                const std::array<int, 3> own{frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]};
                differing += own != rgb(static_cast<int>(k) * 640 + x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << k;
        // Each segment's middle pixel has its colour (the frame buffer may
        // round a half the other way).
        int matched = 0;
        for (const lab::SceneCurve& segment : panels[k].curves) {
            const float mx = (segment.points[0].x + segment.points[1].x) / 2.0f;
            const float my = (segment.points[0].y + segment.points[1].y) / 2.0f;
            const std::array<int, 3> want{lab::ColourChannel(segment.colour.r), lab::ColourChannel(segment.colour.g),
                                          lab::ColourChannel(segment.colour.b)};
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const std::array<int, 3> got = rgb(static_cast<int>(k) * 640 + static_cast<int>(mx) + dx,
                                                       static_cast<int>(my) + dy);
                    found = std::abs(got[0] - want[0]) <= 1 && std::abs(got[1] - want[1]) <= 1 &&
                            std::abs(got[2] - want[2]) <= 1;
                }
            }
            matched += found ? 1 : 0;
        }
        EXPECT_GE(matched * 10, static_cast<int>(panels[k].curves.size()) * 9) << k;  // where curves cross, one covers
    }
    EXPECT_FALSE(panels[0].legend.empty());
    EXPECT_TRUE(panels[1].legend.empty() && panels[2].legend.empty());
}

// The accuracy chart's PNG is the program's drawing of its scene: the file
// holds that frame, with each algorithm's crosses in their colour.
TEST(RenderPngAccuracy, TheChartsFrame) {
    const std::string path = TempPath("accuracy.png");
    const LabRun run = RunLab({"render", "--preset", "cusp", "--accuracy", "-o", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const lab::Image image = ReadPng(path);
    const lab::Image frame = lab::RenderFrame(lab::BuildAccuracyChart(
        lab::PresetPoints("cusp", 1), {NLI, BBForm, lab::kCompensated, lab::kVolkSchumaker}, kMaxCurveDetail));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_TRUE(image.rgb == frame.rgb);
    for (CurveAlgorithm algorithm : {NLI, BBForm, lab::kCompensated, lab::kVolkSchumaker}) {
        const Colour colour = lab::AccuracyColour(algorithm);
        int pixels = 0;
        for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
            pixels += image.rgb[i] == lab::ColourChannel(colour.r) && image.rgb[i + 1] == lab::ColourChannel(colour.g) &&
                              image.rgb[i + 2] == lab::ColourChannel(colour.b)
                          ? 1
                          : 0;
        }
        EXPECT_GT(pixels, 20) << lab::AlgorithmName(algorithm);
    }
}

}  // namespace
