// USER32, GDI32 and WGL: device contexts, pixel formats, GL contexts and the
// buffer swap. Each window has one device context (as with CS_OWNDC); the
// pixel format belongs to the window and is set once. Everything native goes
// to the backend.
#include "core/device_context.h"

#include "core/pixel_format.h"

namespace winlayer {
namespace {

// The window of a device context; null for a null, unknown or orphaned one.
Window* WindowOfDC(HDC dc) {
    const auto& contexts = Layer().deviceContexts;
    const auto found = contexts.find(dc);
    return found == contexts.end() ? nullptr : LookUpWindow(found->second);
}

Window* WindowOfDCOrFail(HDC dc) {
    Window* window = WindowOfDC(dc);
    if (window == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return window;
}

NativeContext* NativeOf(HGLRC context) {
    const auto& contexts = Layer().glContexts;
    const auto found = contexts.find(context);
    return found == contexts.end() ? nullptr : found->second.native;
}

}  // namespace

HDC WindowDC(Window& window) {
    if (window.dc == nullptr) {
        window.dc = NewHandle<HDC>();
        Layer().deviceContexts[window.dc] = window.hwnd;
    }
    return window.dc;
}

}  // namespace winlayer

extern "C" {

HDC WINAPI GetDC(HWND hwnd) {
    using namespace winlayer;
    // GetDC(NULL) would be the screen's: the layer has no screen to draw on.
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr || window->native == nullptr || !ActiveBackend().HasDrawable(window->native)) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_DC_NOT_FOUND);
        return nullptr;
    }
    ++window->dcsGivenOut;
    return WindowDC(*window);
}

int WINAPI ReleaseDC(HWND hwnd, HDC dc) {
    winlayer::Window* window = winlayer::WindowOfDC(dc);
    if (window == nullptr || window->hwnd != hwnd || window->dcsGivenOut == 0) return 0;
    --window->dcsGivenOut;
    return 1;
}

int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
    winlayer::Window* window = winlayer::WindowOfDCOrFail(dc);
    if (window == nullptr || request == nullptr) return 0;
    const int format = winlayer::ClosestPixelFormat(winlayer::ActiveBackend().PixelFormats(window->native), *request);
    if (format == 0) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return format;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request) {
    (void)request;
    winlayer::Window* window = winlayer::WindowOfDCOrFail(dc);
    if (window == nullptr) return FALSE;
    // A window's pixel format is set once.
    if (window->pixelFormat != 0) return window->pixelFormat == format ? TRUE : FALSE;
    winlayer::Backend& backend = winlayer::ActiveBackend();
    const int count = static_cast<int>(backend.PixelFormats(window->native).size());
    if (format < 1 || format > count || !backend.SetPixelFormat(window->native, format)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    window->pixelFormat = format;
    return TRUE;
}

int WINAPI GetPixelFormat(HDC dc) {
    const winlayer::Window* window = winlayer::WindowOfDCOrFail(dc);
    return window != nullptr ? window->pixelFormat : 0;
}

int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor) {
    winlayer::Window* window = winlayer::WindowOfDCOrFail(dc);
    if (window == nullptr) return 0;
    if (descriptor != nullptr && bytes < sizeof(PIXELFORMATDESCRIPTOR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::vector<PIXELFORMATDESCRIPTOR> formats = winlayer::ActiveBackend().PixelFormats(window->native);
    const int count = static_cast<int>(formats.size());
    if (descriptor == nullptr) return count;
    if (format < 1 || format > count) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    *descriptor = formats[static_cast<std::size_t>(format - 1)];
    return count;
}

BOOL WINAPI SwapBuffers(HDC dc) {
    winlayer::Window* window = winlayer::WindowOfDCOrFail(dc);
    if (window == nullptr) {
        // A frame loop that lost its device context (no OpenGL) still runs at
        // the display's pace, not as fast as a failing call returns.
        winlayer::Layer().failedSwapPacer.WaitForNextFrame();
        return FALSE;
    }
    if (window->pixelFormat == 0) return FALSE;
    const winlayer::LayerState& layer = winlayer::Layer();
    winlayer::NativeContext* current = layer.currentDC == dc ? winlayer::NativeOf(layer.currentContext) : nullptr;
    return winlayer::ActiveBackend().SwapBuffers(window->native, current) ? TRUE : FALSE;
}

HGLRC WINAPI wglCreateContext(HDC dc) {
    using namespace winlayer;
    Window* window = WindowOfDCOrFail(dc);
    if (window == nullptr) return nullptr;
    if (window->pixelFormat == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    NativeContext* native = ActiveBackend().CreateContext(window->native, window->pixelFormat);
    if (native == nullptr) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    const HGLRC context = NewHandle<HGLRC>();
    Layer().glContexts[context].native = native;
    return context;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context) {
    using namespace winlayer;
    LayerState& layer = Layer();
    Backend& backend = ActiveBackend();
    if (context == nullptr) {
        // Releases the current context; the device context is not looked at.
        if (!backend.ReleaseCurrent()) return FALSE;
        layer.currentContext = nullptr;
        layer.currentDC = nullptr;
        return TRUE;
    }
    NativeContext* native = NativeOf(context);
    Window* window = WindowOfDC(dc);
    const bool made = native != nullptr && window != nullptr && window->pixelFormat != 0 &&
                      backend.MakeCurrent(window->native, native, window->pixelFormat);
    if (!made) {
        // A failed call leaves no context current.
        backend.ReleaseCurrent();
        layer.currentContext = nullptr;
        layer.currentDC = nullptr;
        SetLastError(native == nullptr || window == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    layer.currentContext = context;
    layer.currentDC = dc;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC context) {
    using namespace winlayer;
    LayerState& layer = Layer();
    NativeContext* native = NativeOf(context);
    if (native == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Backend& backend = ActiveBackend();
    // The current context stops being current first.
    if (layer.currentContext == context) {
        backend.ReleaseCurrent();
        layer.currentContext = nullptr;
        layer.currentDC = nullptr;
    }
    if (!backend.DeleteContext(native)) return FALSE;
    layer.glContexts.erase(context);
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void) { return winlayer::Layer().currentContext; }

HDC WINAPI wglGetCurrentDC(void) { return winlayer::Layer().currentDC; }

}  // extern "C"
