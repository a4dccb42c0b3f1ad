// The page's queued events (web_page.js) to the core's notifications.
#include "web/web_backend.h"

#include "core/menu_tracking.h"
#include "core/notify.h"

#include <emscripten.h>

namespace winlayer::web {
namespace {

// Kinds of a queued event; the fields after the kind are listed with each.
enum EventKind {
    kButton = 1,       // button (0 left, 1 right, 2 middle), pressed, x, y, DOM buttons held before
    kMotion = 2,       // x, y, DOM buttons held
    kWheel = 3,        // notches (> 0 away from the user), x, y
    kKey = 4,          // virtual key, scan code, pressed, Alt held
    kMenuPointer = 5,  // press, release or motion (0, 1, 2), button, what is hit (MenuHit::Kind), index
    kCloseBox = 7,
    kExposed = 8,
    kMoved = 9,       // the canvas's top-left corner on the page
    kFocusLost = 10,  // the page lost the keyboard
};

// DOM buttons bits (1 left, 2 right, 4 middle) as MK_ flags.
WPARAM HeldButtons(int domButtons) {
    return ((domButtons & 1) != 0 ? MK_LBUTTON : 0) | ((domButtons & 2) != 0 ? MK_RBUTTON : 0) |
           ((domButtons & 4) != 0 ? MK_MBUTTON : 0);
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
    const HWND hwnd = windows_.newest().params.hwnd;
    switch (event[0]) {
    case kButton:
        NotifyButton(hwnd, ButtonOf(event[1]), event[2] != 0, event[3], event[4], HeldButtons(event[5]));
        return;
    case kMotion: NotifyPointerMotion(hwnd, event[1], event[2], HeldButtons(event[3])); return;
    case kWheel: NotifyWheel(hwnd, event[1], event[2], event[3]); return;
    case kKey:
        NotifyKey(hwnd, static_cast<UINT>(event[1]), static_cast<UINT>(event[2]), event[3] != 0, event[4] != 0);
        return;
    case kMenuPointer: {
        static const MenuPointer kWhat[] = {MenuPointer::Press, MenuPointer::Release, MenuPointer::Motion};
        static const MenuHit::Kind kHit[] = {MenuHit::Kind::Outside, MenuHit::Kind::Title, MenuHit::Kind::Item,
                                             MenuHit::Kind::DropDown};
        if (event[1] < 0 || event[1] > 2 || event[3] < 0 || event[3] > 3) return;
        NotifyMenuPointer(hwnd, kWhat[event[1]], ButtonOf(event[2]), MenuHit{kHit[event[3]], event[4]});
        return;
    }
    case kCloseBox: NotifyCloseRequested(hwnd); return;
    case kExposed: NotifyExposed(hwnd); return;
    // The canvas moved on the page (a scroll, a new layout): the drop-down,
    // part of the page, moved with it.
    case kMoved: NotifyMoved(hwnd, event[1], event[2], OpenMenuOnMove::kMovesAlong); return;
    case kFocusLost: NotifyFocusLost(hwnd); return;
    default: return;
    }
}

}  // namespace winlayer::web
