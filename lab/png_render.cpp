/*
 * Draws a scene into a window of the headless backend, takes the presented frame back as packed
 * RGB, and writes such an image as a PNG through libpng. RenderFrame activates the backend before
 * it creates the window and the engine. WritePng needs no window, only an Image with three bytes
 * per pixel. Both report failure by throwing std::runtime_error.
 */
#include "lab/png_render.h"

#include <windows.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <png.h>

#include "lab/curve_model.h"
#include "headless/headless_script.h"
#include "render/draw.h"
#include "render/graphics_engine.h"
#include "window/cwindow.h"

namespace lab {
namespace {

constexpr const char* kWindowTitle = "ondrel-lab render";

// As the program draws a frame.
void DrawFrame(const Scene& scene) {
    // Each entry points at the scene's own points, so the loop takes the curves by reference: a
    // copy's points would be gone before DrawScene reads them.
    std::vector<CurveLine> curves;
    for (const SceneCurve& curve : scene.curves) curves.push_back({&curve.points, curve.colour});
    ClearFrame();
    DrawScene(scene.controlPoints, scene.shells, curves.data(), curves.size());
}

}  // namespace

Image RenderFrame(const Scene& scene) {
    winlayer::headless::Activate();
    winlayer::headless::Frame frame;
    bool drawn = false;
    // The window and the engine announce themselves on standard output.
    WithStdoutSilenced([&] {
        CWindow window(kCurveWindowSize, kWindowTitle);
        window.Setup();
        {
            // The inner scope destroys the engine while its window still exists; DestroyWindow
            // comes after.
            GraphicsEngine engine;
            engine.AttachToWindow(window.windowHandle);
            if (engine.renderingContext != nullptr) {
                DrawFrame(scene);
                // A frame is fetched only after a successful swap that left at least one presented
                // frame.
                drawn = SwapBuffers(engine.deviceContext) != FALSE && winlayer::headless::PresentedFrameCount() > 0;
                if (drawn) frame = winlayer::headless::LastPresentedFrame();
            }
        }
        DestroyWindow(window.windowHandle);
    });
    if (!drawn) throw std::runtime_error("no OpenGL frame could be drawn on the headless backend");
    Image image{frame.width, frame.height, {}};
    image.rgb.reserve(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3);
    // Copies three of every four bytes, dropping the alpha.
    for (std::size_t i = 0; i + 4 <= frame.rgba.size(); i += 4) {
        image.rgb.insert(image.rgb.end(), frame.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                         frame.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    }
    return image;
}

void WritePng(const std::string& path, const Image& image) {
    // The pointer closes the file on each throw below as well as on return.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error(path + ": cannot be written");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error(path + ": the PNG writer could not start");
    }
    // libpng reports its errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        // Both pointers were set before setjmp and are unchanged when an error jumps back, so they
        // still hold what must be freed.
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": writing the PNG failed");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Rows are packed without padding: at width 100, row 2 starts at byte 600.
        png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushed explicitly because the result of the closing fclose is discarded, and a late write
    // error would go unnoticed.
    if (std::fflush(file.get()) != 0) throw std::runtime_error(path + ": writing the PNG failed");
}

}  // namespace lab
