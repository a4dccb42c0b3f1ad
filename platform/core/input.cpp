// Native input from the backends (notify.h), turned into the messages Win32
// makes for the same input, with Win32's rules for which window sees the
// pointer, which buttons and keys are held and how waiting moves merge.
// Device input, the menu's pointer events and the close box are queued as
// input, in the order they happened: Win32 makes a menu's command only once
// the messages of the input before it were handled, so a key pressed just
// before a command that closes the window is still seen. A drop-down about to
// open is sent to.
#include "core/layer_state.h"
#include "core/menu_tracking.h"
#include "core/notify.h"

#include <vector>

namespace winlayer {
namespace {

// A key message's lParam: the repeat count in the low word; the scan code and
// the KF_ flags in the high word.
constexpr WORD kRepeatCountOne = 1;

LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<short>(x), static_cast<short>(y)); }

void RememberCursor(HWND hwnd, int clientX, int clientY) {
    POINT point = {clientX, clientY};
    ClientToScreen(hwnd, &point);
    Layer().cursorScreen = point;
}

UINT ButtonMessage(MouseButton button, bool pressed) {
    switch (button) {
    case MouseButton::Left: return pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right: return pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle: return pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_NULL;
}

WPARAM ButtonFlag(MouseButton button) {
    switch (button) {
    case MouseButton::Left: return MK_LBUTTON;
    case MouseButton::Right: return MK_RBUTTON;
    case MouseButton::Middle: return MK_MBUTTON;
    }
    return 0;
}

bool InClientArea(const Window& window, int x, int y) {
    return x >= 0 && y >= 0 && x < window.clientRect.right - window.clientRect.left &&
           y < window.clientRect.bottom - window.clientRect.top;
}

bool IsPointerMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }

// The buttons' state follows the native one, for every event, also those no
// window sees: a button let go outside the window is up in the next message.
// The event is queued for the window under the pointer; which window sees it
// is decided as it is retrieved (RoutePointerInput).
void QueuePointer(HWND hwnd, UINT message, WPARAM held, int clientX, int clientY) {
    LayerState& layer = Layer();
    layer.mouseButtons = held & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    RememberCursor(hwnd, clientX, clientY);
    // As in Win32, moves that wait unread are merged into the latest one; a
    // move over the client area is not merged into one outside it, which
    // only the capture's holder would see.
    const Window& window = *LookUpWindow(hwnd);
    if (message == WM_MOUSEMOVE && !layer.input.empty()) {
        const MSG& last = layer.input.back();
        const bool lastInside =
            InClientArea(window, static_cast<short>(LOWORD(last.lParam)), static_cast<short>(HIWORD(last.lParam)));
        if (last.message == WM_MOUSEMOVE && last.hwnd == hwnd && lastInside == InClientArea(window, clientX, clientY))
            layer.input.pop_back();
    }
    PostInput(hwnd, message, layer.mouseButtons, PointParam(clientX, clientY));
}

}  // namespace

// As Win32 does when it takes pointer input from the queue: the window that
// holds the capture sees it wherever the pointer is, in its own client
// coordinates; without a capture, the window under the pointer sees it only
// over its client area.
bool RoutePointerInput(MSG& msg) {
    if (!IsPointerMessage(msg.message)) return true;
    const HWND capture = Layer().capture;
    const Window* under = LookUpWindow(msg.hwnd);
    if (under == nullptr) return false;
    POINT point = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    if (capture == nullptr || LookUpWindow(capture) == nullptr) return InClientArea(*under, point.x, point.y);
    if (capture != msg.hwnd) {
        ClientToScreen(msg.hwnd, &point);
        ScreenToClient(capture, &point);
        msg.hwnd = capture;
        msg.lParam = PointParam(point.x, point.y);
    }
    return true;
}

void NotifyButton(HWND hwnd, MouseButton button, bool pressed, int clientX, int clientY, WPARAM held) {
    if (LookUpWindow(hwnd) == nullptr) return;
    // wParam holds the buttons as they are after this change.
    if (pressed) held |= ButtonFlag(button);
    else held &= ~ButtonFlag(button);
    QueuePointer(hwnd, ButtonMessage(button, pressed), held, clientX, clientY);
}

void NotifyPointerMotion(HWND hwnd, int clientX, int clientY, WPARAM held) {
    if (LookUpWindow(hwnd) == nullptr) return;
    QueuePointer(hwnd, WM_MOUSEMOVE, held, clientX, clientY);
}

void NotifyWheel(HWND hwnd, int notches, int clientX, int clientY) {
    if (LookUpWindow(hwnd) == nullptr) return;
    POINT screen{clientX, clientY};
    ClientToScreen(hwnd, &screen);
    const int step = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    const int count = notches > 0 ? notches : -notches;
    for (int i = 0; i < count; ++i) {
        const WPARAM wParam = MAKEWPARAM(Layer().mouseButtons, static_cast<short>(step));
        PostInput(hwnd, WM_MOUSEWHEEL, wParam, PointParam(screen.x, screen.y));
    }
}

void NotifyKey(HWND hwnd, UINT virtualKey, UINT scanCode, bool pressed, bool altHeld) {
    if (LookUpWindow(hwnd) == nullptr || virtualKey > 0xFF) return;
    LayerState& layer = Layer();
    std::vector<bool>& keysDown = layer.keysDown;
    const bool wasDown = keysDown[virtualKey];
    keysDown[virtualKey] = pressed;
    WORD keyFlags = static_cast<WORD>(scanCode & 0xFF);
    if (altHeld) keyFlags |= KF_ALTDOWN;
    if (wasDown || !pressed) keyFlags |= KF_REPEAT;
    if (!pressed) keyFlags |= KF_UP;
    const LPARAM lParam = MAKELPARAM(kRepeatCountOne, keyFlags);
    // Keys with Alt held, Alt itself and F10 are system keys.
    const bool system = altHeld || virtualKey == VK_MENU || virtualKey == VK_F10;
    const UINT message = pressed ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PostInput(hwnd, message, virtualKey, lParam);
}

// The held keys and buttons are forgotten at once, for the native input that
// follows; the window's modes and the capture end in their place among the
// queued input, after the messages of the input before it (which may have
// taken the capture or opened a menu).
void NotifyFocusLost(HWND hwnd) {
    if (LookUpWindow(hwnd) == nullptr) return;
    LayerState& layer = Layer();
    layer.mouseButtons = 0;
    layer.keysDown.assign(layer.keysDown.size(), false);
    PostInput(hwnd, kFocusLostInput, 0, 0);
}

void NotifyInputTakenElsewhere(HWND hwnd) {
    if (LookUpWindow(hwnd) == nullptr) return;
    LayerState& layer = Layer();
    layer.keysDown.assign(layer.keysDown.size(), false);
    PostInput(hwnd, kInterruptedInput, 0, 0);
}

// A minimised or hidden window is no longer the active one.
void NotifyHidden(HWND hwnd) {
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr) return;
    window->iconic = true;
    NotifyFocusLost(hwnd);
}

// As in Win32, a window shown again is painted.
void NotifyShown(HWND hwnd) {
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr || !window->iconic) return;
    window->iconic = false;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void CancelMode(HWND hwnd) {
    CallProcedure(hwnd, WM_CANCELMODE, 0, 0);
    EndMenu(hwnd);
}

void NotifyMenuOpening(HWND hwnd, HMENU popup, int barIndex) {
    if (LookUpWindow(hwnd) == nullptr || LookUpMenu(popup) == nullptr) return;
    CallProcedure(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(barIndex, FALSE));
}

void NotifyCloseRequested(HWND hwnd) {
    if (LookUpWindow(hwnd) == nullptr) return;
    // A click on the close box is input: it keeps its place after keys and
    // buttons that came before it. It reaches the window procedure, whose
    // default handling closes the window.
    PostInput(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void NotifyExposed(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void NotifyMoved(HWND hwnd, int clientScreenX, int clientScreenY, OpenMenuOnMove openMenu) {
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr) return;
    const int dx = clientScreenX - window->clientRect.left;
    const int dy = clientScreenY - window->clientRect.top;
    if (dx == 0 && dy == 0) return;
    for (RECT* rect : {&window->windowRect, &window->clientRect}) {
        rect->left += dx;
        rect->right += dx;
        rect->top += dy;
        rect->bottom += dy;
    }
    // A drop-down left where the window was would no longer be under its
    // title: the menu closes.
    if (openMenu == OpenMenuOnMove::kCloses) EndMenu(hwnd);
    CallProcedure(hwnd, WM_MOVE, 0, PointParam(clientScreenX, clientScreenY));
}

void NotifyDestroyed(HWND hwnd) {
    if (LookUpWindow(hwnd) != nullptr) DestroyWindow(hwnd);
}

void NotifyDisplayLost() {
    std::vector<HWND> live;
    for (const auto& [hwnd, window] : Layer().windows) live.push_back(hwnd);
    for (HWND hwnd : live) NotifyDestroyed(hwnd);
}

}  // namespace winlayer
