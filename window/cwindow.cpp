#include "window/cwindow.h"

#include <cstdio>

#include "resources/resource_ids.h"

namespace {

// COLOR_APPWORKSPACE + 1: a system colour given where a brush is expected.
const HBRUSH kBackgroundBrush = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));

}  // namespace

CWindow::CWindow(const WindowSize& size, const std::string& title)
    : style(WS_SYSMENU),
      menuId(IDR_MAIN_MENU),
      iconId(IDI_MAIN_ICON),
      width(size.width),
      height(size.height),
      title(title) {}

CWindow::~CWindow() { UnregisterClassA(title.c_str(), instanceHandle); }

LRESULT CWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(windowHandle, message, wParam, lParam);
}

void CWindow::Setup() {
    std::printf("Setting Up Window...\n");
    instanceHandle = GetModuleHandleA(nullptr);

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = StaticWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instanceHandle;
    windowClass.hIcon = LoadIconA(instanceHandle, MAKEINTRESOURCEA(iconId));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = kBackgroundBrush;
    windowClass.lpszMenuName = MAKEINTRESOURCEA(menuId);
    windowClass.lpszClassName = title.c_str();
    windowClass.hIconSm = nullptr;
    RegisterClassExA(&windowClass);

    // The frame is added around the client area that the scene is drawn for,
    // whatever the platform's borders, caption and menu bar measure: the
    // picture then lies under the pointer. The window gets the caption that
    // every overlapped window has, and the menu bar of its class.
    RECT rect = {0, 0, kClientAreaSize.width, kClientAreaSize.height};
    AdjustWindowRectEx(&rect, style | WS_CAPTION, TRUE, 0);

    windowHandle =
        CreateWindowExA(0, title.c_str(), title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, instanceHandle, this);
    ShowWindow(windowHandle, SW_SHOWNORMAL);
    std::printf("Showing Window...\n\n");
}

LRESULT CALLBACK CWindow::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWindow* window = nullptr;
    if (message == WM_CREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        window = static_cast<CWindow*>(creation->lpCreateParams);
        window->windowHandle = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    } else {
        window = reinterpret_cast<CWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (window == nullptr) {
            // Messages before WM_CREATE, such as WM_NCCREATE.
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    }
    return window->WindowProc(message, wParam, lParam);
}
