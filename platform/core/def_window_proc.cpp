// USER32: the default handling of the messages the layer's windows get.
//
//   WM_NCCREATE           TRUE: creation goes on
//   WM_NCCALCSIZE         the client area is the window less the frame (frame_metrics.h)
//   WM_CLOSE              DestroyWindow
//   WM_SYSCOMMAND         SC_CLOSE sends WM_CLOSE; SC_KEYMENU selects the menu bar's first title
//   WM_CANCELMODE         ends the menu's tracking and gives up the capture the window holds
//   WM_SYSKEYDOWN         Alt+F4 sends WM_SYSCOMMAND SC_CLOSE
//   WM_KEYDOWN, WM_*BUTTONDOWN  a key or button between Alt (or F10) and its release
//   WM_SYSKEYUP           F10, or Alt pressed and released alone, sends WM_SYSCOMMAND SC_KEYMENU
//   WM_RBUTTONUP          sends WM_CONTEXTMENU (wParam the window, lParam the screen position)
//   WM_PAINT              validates the window
//   WM_ERASEBKGND         1 when the class has a background brush (the native side draws it)
//   anything else         0
#include "core/frame_metrics.h"
#include "core/layer_state.h"
#include "core/menu_tracking.h"
#include "core/window_class.h"

namespace winlayer {
namespace {

// WM_SYSCOMMAND's wParam: the command; the system keeps the low four bits.
constexpr WPARAM kSysCommandBits = 0xFFF0;

void SubtractFrame(HWND hwnd, RECT& rect) {
    const Window* window = LookUpWindow(hwnd);
    const FrameInsets insets = NonClientInsets(window->style, window->menu != nullptr);
    rect.left += insets.left;
    rect.top += insets.top;
    rect.right -= insets.right;
    rect.bottom -= insets.bottom;
}

}  // namespace
}  // namespace winlayer

extern "C" {

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace winlayer;
    const Window* window = LookUpWindow(hwnd);
    if (window == nullptr) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE:
        if (lParam != 0) {
            RECT& rect = wParam != FALSE ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                         : *reinterpret_cast<RECT*>(lParam);
            SubtractFrame(hwnd, rect);
        }
        return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        if ((wParam & kSysCommandBits) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
        if ((wParam & kSysCommandBits) == SC_KEYMENU && window->menu != nullptr) EnterMenuKeyboardMode(hwnd);
        return 0;
    case WM_CANCELMODE:
        EndMenu(hwnd);
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_SYSKEYDOWN:
        // A repeat of the held Alt or F10 leaves it alone.
        if (wParam == VK_MENU || wParam == VK_F10) Layer().menuKeyAlone |= (HIWORD(lParam) & KF_REPEAT) == 0;
        else Layer().menuKeyAlone = false;
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN) != 0) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: Layer().menuKeyAlone = false; return 0;
    case WM_SYSKEYUP:
        if ((wParam == VK_MENU || wParam == VK_F10) && Layer().menuKeyAlone) {
            Layer().menuKeyAlone = false;
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_RBUTTONUP: {
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd, &point);
        SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(point.x, point.y));
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        const WindowClass* windowClass = LookUpClass(window->className.c_str());
        return windowClass != nullptr && windowClass->background != nullptr ? 1 : 0;
    }
    default: return 0;
    }
}

}  // extern "C"
