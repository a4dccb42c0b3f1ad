/*
 * Cuts a rectangle out of a captured image, and writes an image to disk as an 8-bit RGB PNG
 * through libpng. Both read through Image::Pixel, which checks no bounds, so rectangle and sizes
 * must fit the pixel vector. A crop is an independent copy.
 */
#include "image.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace e2e {

Image Image::Crop(int x, int y, int w, int h) const {
    Image part;
    part.width = w;
    part.height = h;
    part.rgb.reserve(static_cast<std::size_t>(w * h));
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) part.rgb.push_back(Pixel(column, row));
    return part;
}

bool WritePng(const Image& image, const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in any later call by jumping back here, where setjmp then returns
    // nonzero. So one branch cleans up after both a failed allocation and a failed write, and the
    // unique_ptr closes the file on return.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row buffer serves the whole image, three bytes a pixel: x = 2 fills bytes 6, 7 and 8.
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.Pixel(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(Red(p));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(Green(p));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(Blue(p));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace e2e
