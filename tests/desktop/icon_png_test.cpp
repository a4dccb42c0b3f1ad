// The icon theme's PNG files that the build writes hold the images of icon
// group 103 pixel for pixel: the menu entry shows what the window shows.
#include <gtest/gtest.h>

#include "resources/icon_images.h"

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// A file that is missing or cannot be decoded gives a 0 by 0 image without pixels, so the failure
// shows up in the test's size checks.
Decoded ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return decoded;
    // libpng converts whatever the file stores to 8-bit samples, in the byte order R, G, B, A.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the layout that PNG_IMAGE_SIZE allowed for.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    // Packs each four bytes into one 0xAARRGGBB value, the form of the expected pixels: bytes 10
    // 20 30 FF (hex) become 0xFF102030.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        decoded.argb.push_back(static_cast<std::uint32_t>(rgba[i + 3]) << 24 |
                               static_cast<std::uint32_t>(rgba[i]) << 16 |
                               static_cast<std::uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
    return decoded;
}

TEST(DesktopIcons, EachPngHoldsTheIconGroupImageOfItsSize) {
    for (const winlayer::IconResourceImage& expected : kIconImages) {
        const std::string size = std::to_string(expected.width) + "x" + std::to_string(expected.height);
        const Decoded png = ReadPng(std::string(ONDREL_ICON_THEME_DIR) + "/" + size + "/apps/" ONDREL_APP_ID ".png");
        ASSERT_EQ(png.width, expected.width) << size;
        ASSERT_EQ(png.height, expected.height) << size;
        const std::vector<std::uint32_t> pixels(expected.argb, expected.argb + expected.width * expected.height);
        EXPECT_EQ(png.argb, pixels) << size;
    }
}

}  // namespace
