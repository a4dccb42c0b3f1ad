// The page's queued events (web_page.js) to the core's notifications.
#include "web/web_backend.h"

#include "core/menu_model.h"
#include "core/notify.h"

#include <emscripten.h>

namespace winlayer::web {
namespace {

// Kinds of a queued event; the fields after the kind are listed with each.
enum EventKind {
    kButton = 1,      // button (0 left, 1 right, 2 middle), pressed, x, y, DOM buttons
    kMotion = 2,      // x, y, DOM buttons
    kWheel = 3,       // notches (> 0 away from the user), x, y
    kKey = 4,         // virtual key, scan code, pressed, repeat, Alt held
    kOpenMenu = 5,    // index on the menu bar
    kChooseItem = 6,  // command id
    kCloseBox = 7,
    kExposed = 8,
    kMoved = 9,       // the canvas's top-left corner on the page
};

EM_JS(void, web_page_show_drop_down, (int index), { Module.ondrelPage.showDropDown(index); });

bool InClientArea(const NativeWindowParams& params, int x, int y) {
    return x >= 0 && y >= 0 && x < params.clientWidth && y < params.clientHeight;
}

MouseButton ButtonOf(int index) {
    switch (index) {
    case 1: return MouseButton::Right;
    case 2: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

}  // namespace

void WebBackend::Deliver(const int* event) {
    const NativeWindowParams& params = window_->params;
    const HWND hwnd = params.hwnd;
    switch (event[0]) {
    case kButton:
        // Pointer input outside the client area is not the window's.
        if (InClientArea(params, event[3], event[4]))
            NotifyButton(hwnd, ButtonOf(event[1]), event[2] != 0, event[3], event[4]);
        return;
    case kMotion:
        if (InClientArea(params, event[1], event[2])) NotifyPointerMotion(hwnd, event[1], event[2]);
        return;
    case kWheel: {
        POINT screen = {event[2], event[3]};
        ClientToScreen(hwnd, &screen);
        NotifyWheel(hwnd, event[1], screen.x, screen.y);
        return;
    }
    case kKey:
        NotifyKey(hwnd, static_cast<UINT>(event[1]), static_cast<UINT>(event[2]), event[3] != 0, event[4] != 0,
                  event[5] != 0);
        return;
    case kOpenMenu: {
        const std::vector<MenuItemView> titles = MenuItems(params.menuBar);
        if (event[1] < 0 || static_cast<size_t>(event[1]) >= titles.size()) return;
        const HMENU popup = titles[static_cast<size_t>(event[1])].popup;
        if (popup == nullptr) return;
        // The window procedure updates the drop-down before it shows.
        NotifyMenuOpening(hwnd, popup, event[1]);
        if (window_) web_page_show_drop_down(event[1]);
        return;
    }
    case kChooseItem: NotifyMenuItemChosen(hwnd, static_cast<UINT>(event[1])); return;
    case kCloseBox: NotifyCloseRequested(hwnd); return;
    case kExposed: NotifyExposed(hwnd); return;
    case kMoved: NotifyMoved(hwnd, event[1], event[2]); return;
    default: return;
    }
}

}  // namespace winlayer::web
