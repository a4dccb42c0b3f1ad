// Native input from the backends (notify.h), turned into the messages Win32
// makes for the same input. Device input, menu commands and the close box are
// queued as input, in the order they happened: Win32 makes a menu's command
// only once the messages of the input before it were handled, so a key
// pressed just before a command that closes the window is still seen. A
// drop-down about to open is sent to.
#include "core/layer_state.h"
#include "core/menu_model.h"
#include "core/menu_tracking.h"
#include "core/notify.h"

#include <vector>

namespace winlayer {
namespace {

// lParam bits of a key message.
constexpr LPARAM kRepeatCountOne = 1;
constexpr int kScanCodeShift = 16;
constexpr LPARAM kAltHeldBit = LPARAM{1} << 29;
constexpr LPARAM kPreviouslyDownBit = LPARAM{1} << 30;
constexpr LPARAM kReleasedBit = LPARAM{1} << 31;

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

bool ContainsCommand(HMENU handle, UINT commandId, bool* grayed) {
    for (const MenuItemView& item : MenuItems(handle)) {
        if (item.popup != nullptr && ContainsCommand(item.popup, commandId, grayed)) return true;
        if (item.popup == nullptr && !item.separator && item.commandId == commandId) {
            *grayed = item.grayed;
            return true;
        }
    }
    return false;
}

}  // namespace

void NotifyButton(HWND hwnd, MouseButton button, bool pressed, int clientX, int clientY) {
    if (LookUpWindow(hwnd) == nullptr || (!pressed && MenuTakesRelease(button))) return;
    // While the window's menu is tracked, a press in the client area is a press outside the menu.
    if (pressed && MenuTrackingOf(hwnd).active) {
        NotifyMenuPointer(hwnd, MenuPointer::Press, button, MenuHit{});
        return;
    }
    LayerState& layer = Layer();
    // wParam holds the buttons as they are after this change.
    if (pressed)
        layer.mouseButtons |= ButtonFlag(button);
    else
        layer.mouseButtons &= ~ButtonFlag(button);
    if (pressed) layer.menuKeyAlone = false;
    RememberCursor(hwnd, clientX, clientY);
    PostInput(hwnd, ButtonMessage(button, pressed), layer.mouseButtons, PointParam(clientX, clientY));
}

void NotifyPointerMotion(HWND hwnd, int clientX, int clientY) {
    if (LookUpWindow(hwnd) == nullptr) return;
    LayerState& layer = Layer();
    RememberCursor(hwnd, clientX, clientY);
    // As in Win32, moves that wait unread are merged into the latest one.
    if (!layer.input.empty() && layer.input.back().message == WM_MOUSEMOVE && layer.input.back().hwnd == hwnd)
        layer.input.pop_back();
    PostInput(hwnd, WM_MOUSEMOVE, layer.mouseButtons, PointParam(clientX, clientY));
}

void NotifyWheel(HWND hwnd, int notches, int screenX, int screenY) {
    if (LookUpWindow(hwnd) == nullptr) return;
    const int step = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    const int count = notches > 0 ? notches : -notches;
    for (int i = 0; i < count; ++i) {
        const WPARAM wParam = MAKEWPARAM(Layer().mouseButtons, static_cast<short>(step));
        PostInput(hwnd, WM_MOUSEWHEEL, wParam, PointParam(screenX, screenY));
    }
}

void NotifyKey(HWND hwnd, UINT virtualKey, UINT scanCode, bool pressed, bool autoRepeat, bool altHeld) {
    if (LookUpWindow(hwnd) == nullptr || virtualKey > 0xFF) return;
    LayerState& layer = Layer();
    std::vector<bool>& keysDown = layer.keysDown;
    const bool wasDown = keysDown[virtualKey] || (pressed && autoRepeat);
    keysDown[virtualKey] = pressed;
    if (pressed && !wasDown) layer.menuKeyAlone = virtualKey == VK_MENU || virtualKey == VK_F10;
    if (MenuTakesKey(hwnd, virtualKey, pressed)) {
        if (pressed) layer.menuKeyAlone = false;
        return;
    }
    if (!pressed && (virtualKey == VK_MENU || virtualKey == VK_F10) && layer.menuKeyAlone) {
        layer.menuKeyAlone = false;
        layer.menuKeyReleasedAlone = true;
    }
    LPARAM lParam = kRepeatCountOne | static_cast<LPARAM>((scanCode & 0xFF) << kScanCodeShift);
    if (altHeld) lParam |= kAltHeldBit;
    if (wasDown || !pressed) lParam |= kPreviouslyDownBit;
    if (!pressed) lParam |= kReleasedBit;
    // Keys with Alt held, Alt itself and F10 are system keys.
    const bool system = altHeld || virtualKey == VK_MENU || virtualKey == VK_F10;
    const UINT message = pressed ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PostInput(hwnd, message, virtualKey, lParam);
}

void NotifyMenuOpening(HWND hwnd, HMENU popup, int barIndex) {
    if (LookUpWindow(hwnd) == nullptr || LookUpMenu(popup) == nullptr) return;
    CallProcedure(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(barIndex, FALSE));
}

void NotifyMenuItemChosen(HWND hwnd, UINT commandId) {
    const Window* window = LookUpWindow(hwnd);
    bool grayed = false;
    if (window == nullptr || !ContainsCommand(window->menu, commandId, &grayed) || grayed) return;
    PostInput(hwnd, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void NotifyCloseRequested(HWND hwnd) {
    if (LookUpWindow(hwnd) == nullptr) return;
    // A click on the close box is input: it keeps its place after keys and
    // buttons that came before it. It reaches the window procedure, whose
    // default handling closes the window.
    PostInput(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void NotifyExposed(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void NotifyMoved(HWND hwnd, int clientScreenX, int clientScreenY) {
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
    CallProcedure(hwnd, WM_MOVE, 0, PointParam(clientScreenX, clientScreenY));
}

void NotifyDisplayLost() {
    std::vector<HWND> live;
    for (const auto& [hwnd, window] : Layer().windows) live.push_back(hwnd);
    for (HWND hwnd : live)
        if (LookUpWindow(hwnd) != nullptr) DestroyWindow(hwnd);
}

}  // namespace winlayer
