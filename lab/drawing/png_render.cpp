/*
 * Draws scenes offscreen into RGB images, paints legend and title over them, joins the images and
 * stores the result as a PNG. RenderPng runs the whole path: RenderFrame for each panel, then
 * SideBySide, then WritePng. RenderFrame gets RGBA pixels through DrawFrame, drops the alpha and
 * lets DrawLegend paint into the copy. Image rows are packed without padding, three bytes a pixel,
 * and SetPixel, SideBySide and WritePngTo all index by that layout.
 */
#include "lab/drawing/png_render.h"

#include <cmath>
#include <csetjmp>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <png.h>

#include "lab/output/file_output.h"
#include "lab/subcommand.h"
#include "render/draw.h"
#include "render/scene_pixels.h"
#include "resources/bitmap_font.h"

namespace lab {
namespace {

// A line `width` pixels wide as the program's one-pixel lines draw it: the
// line itself, then copies shifted by whole pixels up to (width − 1) / 2 each
// way, a square brush.
std::vector<PointList> WideLine(const PointList& points, int width) {
    std::vector<PointList> copies{points};
    // Width 5 gives a reach of 2 and so 25 lines in all, width 3 gives 9, and width 1 just the
    // line itself. An even width comes out one pixel narrower: 4 has a reach of 1 and draws 3
    // pixels.
    const int reach = (width - 1) / 2;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx == 0 && dy == 0) continue;
            PointList copy;
            for (const Point2& p : points) {
                copy.push_back({static_cast<float>(static_cast<double>(p.x) + dx),
                                static_cast<float>(static_cast<double>(p.y) + dy)});
            }
            copies.push_back(copy);
        }
    }
    return copies;
}

// The legend's text scale: each pixel of the 5 × 7 bitmap font as 2 × 2.
constexpr int kLegendTextScale = 2;
// The same grey as the legend text in the SVG, rgb(230,230,230).
constexpr std::uint8_t kLegendText[3] = {230, 230, 230};

void SetPixel(Image& image, int x, int y, const std::uint8_t rgb[3]) {
    // Pixels outside the image are dropped, so text and strokes may run over an edge without
    // writing into a neighbouring row or past the buffer.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* pixel =
        &image.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3];
    pixel[0] = rgb[0];
    pixel[1] = rgb[1];
    pixel[2] = rgb[2];
}

void WriteText(Image& image, int left, int top, const std::string& text) {
    for (const char c : text) {
        const unsigned char* rows = BitmapGlyph(c);
        for (int row = 0; row < kBitmapGlyphHeight; ++row) {
            for (int column = 0; column < kBitmapGlyphWidth; ++column) {
                // A glyph row holds its leftmost column in the highest used bit: with 5 columns,
                // column 0 tests bit 4 and column 4 tests bit 0.
                if (((rows[row] >> (kBitmapGlyphWidth - 1 - column)) & 1u) == 0) continue;
                // k walks the block one font pixel grows into: at scale 2, k = 0 to 3 gives the
                // offsets (0,0), (1,0), (0,1) and (1,1).
                for (int k = 0; k < kLegendTextScale * kLegendTextScale; ++k) {
                    SetPixel(image, left + column * kLegendTextScale + k % kLegendTextScale,
                             top + row * kLegendTextScale + k / kLegendTextScale, kLegendText);
                }
            }
        }
        left += kBitmapGlyphAdvance * kLegendTextScale;
    }
}

// The legend in the frame's top-left corner, as the SVG places it: a stroke
// of each entry's colour and width, then its text.
void DrawLegend(Image& image, const Scene& scene) {
    // Half the height of the scaled text, 7 pixels for the 7-row font at scale 2. It centres the
    // text on its stroke at y - 4.
    constexpr int kHalfText = kBitmapGlyphHeight * kLegendTextScale / 2;
    int y = kLegendTop;
    for (const LegendEntry& entry : scene.legend) {
        const std::uint8_t rgb[3] = {ColourChannel(entry.colour.r), ColourChannel(entry.colour.g),
                                     ColourChannel(entry.colour.b)};
        // Width 5 covers dy -2 to 2 and width 1 only dy 0. The test for a positive width is needed
        // because width 0 would also give the range 0 to 0 and draw one row.
        for (int dy = -(entry.width - 1) / 2; dy <= entry.width / 2 && entry.width > 0; ++dy) {
            for (int x = 12; x < 36; ++x) SetPixel(image, x, y - 4 + dy, rgb);
        }
        WriteText(image, entry.width > 0 ? 44 : 12, y - 4 - kHalfText, entry.text);
        y += kLegendLineHeight;
    }
    // WriteText takes the top of the text, so its full height is subtracted to put the bottom edge
    // 12 pixels above the frame's, where the SVG has its baseline.
    if (!scene.title.empty()) WriteText(image, 12, image.height - 12 - 2 * kHalfText, scene.title);
}

// As the program draws a frame, each curve as wide as the scene says.
ScenePixels DrawFrame(const Scene& scene) {
    // Each CurveLine below holds the address of a copy in here, so this must stay alive and
    // unchanged until DrawScenePixels has returned.
    std::vector<std::vector<PointList>> wide;
    for (const SceneCurve& curve : scene.curves) wide.push_back(WideLine(curve.points, curve.width));
    std::vector<CurveLine> curves;
    for (std::size_t i = 0; i < scene.curves.size(); ++i) {
        for (const PointList& copy : wide[i]) curves.push_back({&copy, scene.curves[i].colour});
    }
    return DrawScenePixels(scene.controlPoints, scene.shells, curves.data(), curves.size());
}

// libpng hands over its output here; the io pointer is the stream that WritePngTo registered.
void WriteBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::ostream*>(png_get_io_ptr(png))->write(reinterpret_cast<const char*>(data),
                                                           static_cast<std::streamsize>(size));
}

// Must be passed although it does nothing: given a null flush function, libpng falls back to its
// own, which takes the io pointer for a FILE*.
void FlushNothing(png_structp) {}

// The stream reports its own failures; the file's writer checks it.
void WritePngTo(std::ostream& out, const Image& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, since it is also null when png is.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("the PNG writer could not start");
    }
    // libpng reports its errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        // Both pointers were set before setjmp and are not changed after it, so they still hold
        // their values after the jump.
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("writing the PNG failed");
    }
    png_set_write_fn(png, &out, &WriteBytes, &FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace

Image RenderFrame(const Scene& scene) {
    const ScenePixels frame = DrawFrame(scene);
    // A width of 0 is how a failed drawing shows here.
    if (frame.width == 0) throw std::runtime_error("no OpenGL frame could be drawn offscreen");
    Image image{frame.width, frame.height, {}};
    image.rgb.reserve(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3);
    // Copies the first three bytes of every four, leaving out the alpha.
    for (std::size_t i = 0; i + 4 <= frame.rgba.size(); i += 4) {
        image.rgb.insert(image.rgb.end(), frame.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                         frame.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    }
    DrawLegend(image, scene);
    return image;
}

void WritePng(const std::string& path, const Image& image) {
    WriteFileAtomically(path, [&](std::ostream& out) { WritePngTo(out, image); });
}

Image SideBySide(const std::vector<Image>& images) {
    // No images give an empty image of 0 × 0; otherwise the first one sets the height the rest
    // must match.
    Image joined{0, images.empty() ? 0 : images.front().height, {}};
    for (const Image& image : images) {
        if (image.height != joined.height) throw std::runtime_error("panels of different heights");
        joined.width += image.width;
    }
    joined.rgb.reserve(static_cast<std::size_t>(joined.width) * static_cast<std::size_t>(joined.height) * 3);
    // Pixels are stored row by row, so the images are interleaved by row: row 0 of each from left
    // to right, then row 1. Two images 640 wide give rows of 1280 pixels, 3840 bytes.
    for (int y = 0; y < joined.height; ++y) {
        for (const Image& image : images) {
            const auto row = image.rgb.begin() + static_cast<std::ptrdiff_t>(y) * image.width * 3;
            joined.rgb.insert(joined.rgb.end(), row, row + static_cast<std::ptrdiff_t>(image.width) * 3);
        }
    }
    return joined;
}

void RenderPng(const std::vector<Scene>& panels, const std::string& path) {
    std::vector<Image> images;
    // Every panel is drawn before the file is touched, so a frame that fails leaves an existing
    // file alone.
    for (const Scene& scene : panels) images.push_back(RenderFrame(scene));
    WritePng(path, SideBySide(images));
}

std::string PngNote() { return ""; }

}  // namespace lab
