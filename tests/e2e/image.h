// A screenshot: 0xRRGGBB pixels, rows top to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    // Rows lie one after another: at width 640, (3, 2) is element 2 * 640 + 3 = 1283. Nothing is
    // checked; x equal to width reads the next row's first pixel.
    std::uint32_t Pixel(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
    Image Crop(int x, int y, int w, int h) const;
};

inline int Red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int Green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int Blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

bool WritePng(const Image& image, const std::string& path);

}  // namespace e2e
