// USER32: the paint handshake. The layer keeps one flag per window for its
// whole client area instead of an update region.
#include "core/layer_state.h"

#include "core/device_context.h"

extern "C" {

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    using namespace winlayer;
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr || paint == nullptr) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool erase = window->needsErase;
    window->needsPaint = false;
    window->needsErase = false;
    const HDC dc = WindowDC(*window);
    // The background is erased first; the application erases it itself when WM_ERASEBKGND returns 0.
    const bool erased = erase && CallProcedure(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
    window = LookUpWindow(hwnd);
    *paint = PAINTSTRUCT();
    paint->hdc = dc;
    paint->fErase = erase && !erased ? TRUE : FALSE;
    if (window != nullptr) GetClientRect(hwnd, &paint->rcPaint);
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    (void)paint;
    return winlayer::LookUpWindow(hwnd) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    (void)rect;
    auto invalidate = [erase](winlayer::Window& window) {
        window.needsPaint = true;
        window.needsErase = window.needsErase || erase != FALSE;
    };
    if (hwnd == nullptr) {
        // Every window, as Win32 does for a null window.
        for (auto& [handle, window] : winlayer::Layer().windows) invalidate(*window);
        return TRUE;
    }
    winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    invalidate(*window);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    (void)rect;
    winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    window->needsPaint = false;
    window->needsErase = false;
    return TRUE;
}

}  // extern "C"
