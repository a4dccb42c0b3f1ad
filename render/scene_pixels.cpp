/*
 * Draws one picture into a hidden popup window and copies it to memory. DrawScenePixels obtains
 * window, device context, pixel format and rendering context in turn, going on only while the step
 * before succeeded, and takes them down in reverse. ReadBack turns the rows over; when a step
 * fails the result stays empty. A context the caller had current on this thread is no longer
 * current after a drawing.
 */
#include "render/scene_pixels.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstring>

#include "render/graphics_engine.h"
#include "render/scene.h"

namespace {

constexpr const char* kClassName = "OndrelScenePixels";

LRESULT CALLBACK OffscreenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A popup has no frame: its client area is the whole window.
HWND CreateOffscreenWindow() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = OffscreenWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    // The class stays registered after the first picture, so a later call finds it there and
    // carries on.
    if (RegisterClassExA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    return CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, kClientAreaSize.width, kClientAreaSize.height, nullptr,
                           nullptr, instance, nullptr);
}

// The drawn buffer, rows top to bottom (GL counts them from the bottom).
bool ReadBack(ScenePixels& pixels) {
    const int width = kClientAreaSize.width;
    const int height = kClientAreaSize.height;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glFinish();
    // Rows of 4-byte pixels are multiples of 4 already (640 * 4 = 2560 bytes), so no padding is
    // added and rowBytes matches what GL writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // The GL error flag is sticky, so this also catches an error raised earlier, while the scene
    // was drawn.
    if (glGetError() != GL_NO_ERROR) return false;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(bottomUp.size());
    // Row 0 of the result comes from row 479 of the buffer, and row 479 from row 0.
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    return true;
}

}  // namespace

ScenePixels DrawScenePixels(const PointList& controlPoints, const std::vector<PointList>& shells,
                            const CurveLine* curves, std::size_t curveCount) {
    ScenePixels pixels;
    const HWND window = CreateOffscreenWindow();
    if (window == nullptr) return pixels;
    const HDC dc = GetDC(window);
    const PIXELFORMATDESCRIPTOR request = CurveWindowPixelFormatRequest();
    const int format = dc != nullptr ? ChoosePixelFormat(dc, &request) : 0;
    const HGLRC context = format != 0 && SetPixelFormat(dc, format, &request) ? wglCreateContext(dc) : nullptr;
    if (context != nullptr && wglMakeCurrent(dc, context)) {
        ClearFrame();
        DrawScene(controlPoints, shells, curves, curveCount);
        // Read before any buffer swap: a double-buffered context draws to and reads from its back
        // buffer by default.
        if (!ReadBack(pixels)) pixels = ScenePixels{};
        wglMakeCurrent(nullptr, nullptr);
    }
    if (context != nullptr) wglDeleteContext(context);
    if (dc != nullptr) ReleaseDC(window, dc);
    DestroyWindow(window);
    return pixels;
}
