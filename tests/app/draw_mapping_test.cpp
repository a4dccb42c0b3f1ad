// Window pixels to clip space: computed in double, rounded to the float that
// glVertex2f receives.
#include <gtest/gtest.h>

#include "render/draw.h"

namespace {

// Checks the conversion of window pixels to clip space, and the marker corners built around a
// point, by exact float comparison. On the 640 by 480 window x 100 gives 100 / 320 - 1 = -0.6875;
// y is turned over, so y 50 gives 1 - 50 / 240 = 0.7916667.
struct MappingCase {
    Point2 pixel;
    Point2 clip;
};

TEST(DrawMapping, PixelsMapToClipSpace) {
    const MappingCase cases[] = {
        {{0.0f, 0.0f}, {-1.0f, 1.0f}},
        {{640.0f, 480.0f}, {1.0f, -1.0f}},
        {{320.0f, 240.0f}, {0.0f, 0.0f}},
        {{100.0f, 50.0f}, {-0.6875f, 0.7916667f}},
        // The float nearest to -0.99583333..., which prints as -0.9958333.
        {{639.0f, 479.0f}, {0.996875f, -0.99583333f}},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(PixelToClipX(c.pixel.x), c.clip.x) << "x " << c.pixel.x;
        EXPECT_EQ(PixelToClipY(c.pixel.y), c.clip.y) << "y " << c.pixel.y;
    }
}

TEST(DrawMapping, MarkerCornersGoTopLeftTopRightBottomRightBottomLeft) {
    const auto corners = MarkerCornersInClipSpace(100.0f, 50.0f);
    // The corners lie 2.5 pixels from the centre: x 97.5 and 102.5, y 47.5 and 52.5.
    const Point2 expected[] = {
        {-0.6953125f, 0.8020833f},
        {-0.6796875f, 0.8020833f},
        {-0.6796875f, 0.78125f},
        {-0.6953125f, 0.78125f},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].x, expected[i].x) << "corner " << i;
        EXPECT_EQ(corners[i].y, expected[i].y) << "corner " << i;
    }
}

}  // namespace
