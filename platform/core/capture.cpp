// USER32: the mouse capture. The window that holds it gets the pointer's
// messages wherever the pointer is, in its client coordinates (negative left
// of and above the client area), until it releases the capture, another
// window takes it, it is destroyed, or its program loses the keyboard to
// another one. The window that loses the capture gets WM_CAPTURECHANGED with
// the handle of the window that takes it, null when none does, in lParam.
#include "core/layer_state.h"

namespace winlayer {
namespace {

void LetPointerGo(HWND hwnd) {
    const Window* window = LookUpWindow(hwnd);
    if (window != nullptr && window->native != nullptr) ActiveBackend().CapturePointer(window->native, false);
}

}  // namespace

void EndCapture(HWND next) {
    LayerState& layer = Layer();
    const HWND previous = layer.capture;
    if (previous == nullptr) return;
    layer.capture = nullptr;
    LetPointerGo(previous);
    CallProcedure(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(next));
}

}  // namespace winlayer

extern "C" {

HWND WINAPI SetCapture(HWND hwnd) {
    using namespace winlayer;
    LayerState& layer = Layer();
    const HWND previous = layer.capture;
    const Window* window = LookUpWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (previous == hwnd) return previous;
    // The old holder lets go before the new one grabs: a native grab of the
    // same program replaces the old one, and a late release would end it.
    LetPointerGo(previous);
    layer.capture = hwnd;
    if (window->native != nullptr) ActiveBackend().CapturePointer(window->native, true);
    if (previous != nullptr) CallProcedure(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL WINAPI ReleaseCapture(void) {
    winlayer::EndCapture(nullptr);
    return TRUE;
}

HWND WINAPI GetCapture(void) { return winlayer::Layer().capture; }

}  // extern "C"
