// USER32's menu tracking, for the menu bar of a window (menu_tracking.h).
#include "core/menu_tracking.h"

#include "core/layer_state.h"
#include "core/menu_model.h"
#include "core/notify.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace winlayer {
namespace {

MenuTrack& Track() { return Layer().menuTrack; }

bool Tracking(HWND hwnd) { return hwnd != nullptr && Track().hwnd == hwnd && LookUpWindow(hwnd) != nullptr; }

std::vector<MenuItemView> Titles(HWND hwnd) {
    const Window* window = LookUpWindow(hwnd);
    return window != nullptr ? MenuItems(window->menu) : std::vector<MenuItemView>{};
}

bool CanOpen(const std::vector<MenuItemView>& titles, int index) {
    if (index < 0 || index >= static_cast<int>(titles.size())) return false;
    const MenuItemView& title = titles[static_cast<std::size_t>(index)];
    return title.popup != nullptr && !title.grayed;
}

// Items that a press and release, or Return, can choose.
bool CanChoose(const std::vector<MenuItemView>& items, int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    const MenuItemView& item = items[static_cast<std::size_t>(index)];
    return !item.separator && !item.grayed && item.popup == nullptr;
}

std::vector<MenuItemView> OpenItems(HWND hwnd) {
    const std::vector<MenuItemView> titles = Titles(hwnd);
    const int title = Track().title;
    if (!Track().open || title < 0 || title >= static_cast<int>(titles.size())) return {};
    return MenuItems(titles[static_cast<std::size_t>(title)].popup);
}

// The next index from `from` in direction `step` (wrapping) that passes the
// test; -1 when none does. From -1 the search starts at an end.
template <typename Test>
int Next(int count, int from, int step, Test test) {
    int index = from;
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (test(index)) return index;
    }
    return -1;
}

int NextChoosable(const std::vector<MenuItemView>& items, int from, int step) {
    return Next(static_cast<int>(items.size()), from, step, [&](int i) { return CanChoose(items, i); });
}

void Redraw(HWND hwnd) {
    const Window* window = LookUpWindow(hwnd);
    if (window != nullptr && window->native != nullptr) ActiveBackend().MenuChanged(window->native);
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

unsigned ButtonBit(MouseButton button) { return 1u << static_cast<unsigned>(button); }

// The menu takes the input: a capture that a window holds ends, as Win32's
// menu loop takes the capture for the menu's window.
void TakeInputFrom(HWND hwnd) {
    if (Layer().capture != nullptr) EndCapture(hwnd);
}

void Leave() {
    const HWND hwnd = Track().hwnd;
    Track() = MenuTrack{};
    Redraw(hwnd);
}

// The window procedure sees WM_INITMENUPOPUP first and may change the items
// (or destroy the window); what was shown stays until it returns.
void Open(HWND hwnd, int title, bool byKeyboard) {
    const std::vector<MenuItemView> titles = Titles(hwnd);
    if (!CanOpen(titles, title)) return;
    const HMENU popup = titles[static_cast<std::size_t>(title)].popup;
    if (!Tracking(hwnd)) TakeInputFrom(hwnd);
    NotifyMenuOpening(hwnd, popup, title);
    if (LookUpWindow(hwnd) == nullptr || LookUpMenu(popup) == nullptr) {
        if (Track().hwnd == hwnd) Track() = MenuTrack{};
        return;
    }
    MenuTrack& track = Track();
    track.hwnd = hwnd;
    track.title = title;
    track.open = true;
    track.byKeyboard = byKeyboard;
    track.closeOnRelease = false;
    track.hotItem = byKeyboard ? NextChoosable(MenuItems(popup), -1, 1) : -1;
    Redraw(hwnd);
}

// Win32 posts the command of a chosen item: it comes before input that
// waits behind what chose it.
void Choose(HWND hwnd, int item) {
    const std::vector<MenuItemView> items = OpenItems(hwnd);
    if (!CanChoose(items, item)) return;
    const UINT command = items[static_cast<std::size_t>(item)].commandId;
    Leave();
    PostToQueue(hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void SetHotItem(HWND hwnd, int item) {
    if (Track().hotItem == item) return;
    Track().hotItem = item;
    Redraw(hwnd);
}

void Press(HWND hwnd, bool left, const MenuHit& hit) {
    MenuTrack& track = Track();
    switch (hit.kind) {
    case MenuHit::Kind::Title:
        if (!left) return;
        // A press on the open title closes it when it is released there.
        if (hit.index == track.title && track.open) track.closeOnRelease = true;
        else Open(hwnd, hit.index, false);
        return;
    case MenuHit::Kind::Item:
    case MenuHit::Kind::DropDown: return;
    case MenuHit::Kind::Outside: Leave(); return;
    }
}

// A release on an enabled item chooses it, whether the button went down on
// it or on a title; on the title that the press opened it leaves the
// drop-down open; anywhere else than on the menu it leaves the menu.
void Release(HWND hwnd, const MenuHit& hit) {
    MenuTrack& track = Track();
    switch (hit.kind) {
    case MenuHit::Kind::Title:
        if (hit.index == track.title && track.closeOnRelease) Leave();
        else track.closeOnRelease = false;
        return;
    case MenuHit::Kind::Item: Choose(hwnd, hit.index); return;
    case MenuHit::Kind::DropDown: return;
    case MenuHit::Kind::Outside: Leave(); return;
    }
}

void Motion(HWND hwnd, const MenuHit& hit) {
    const MenuTrack& track = Track();
    if (!track.open) return;
    switch (hit.kind) {
    case MenuHit::Kind::Title:
        if (hit.index != track.title && CanOpen(Titles(hwnd), hit.index)) Open(hwnd, hit.index, false);
        return;
    case MenuHit::Kind::Item: SetHotItem(hwnd, CanChoose(OpenItems(hwnd), hit.index) ? hit.index : -1); return;
    case MenuHit::Kind::DropDown:
    case MenuHit::Kind::Outside: SetHotItem(hwnd, -1); return;
    }
}

// Left and Right along the bar, skipping titles that cannot open.
void MoveTitle(HWND hwnd, int step) {
    const std::vector<MenuItemView> titles = Titles(hwnd);
    const int next =
        Next(static_cast<int>(titles.size()), Track().title, step, [&](int i) { return CanOpen(titles, i); });
    if (next < 0 || next == Track().title) return;
    if (Track().open) {
        Open(hwnd, next, true);
    } else {
        Track().title = next;
        Redraw(hwnd);
    }
}

void TakeKey(HWND hwnd, UINT virtualKey, bool pressed) {
    if (!pressed) return;
    MenuTrack& track = Track();
    switch (virtualKey) {
    case VK_ESCAPE:
        if (track.open && track.byKeyboard) {
            track.open = false;
            track.hotItem = -1;
            Redraw(hwnd);
        } else {
            Leave();
        }
        break;
    case VK_MENU:
    case VK_F10: Leave(); break;
    case VK_LEFT: MoveTitle(hwnd, -1); break;
    case VK_RIGHT: MoveTitle(hwnd, 1); break;
    case VK_UP:
    case VK_DOWN:
        if (!track.open) {
            Open(hwnd, track.title, true);
        } else {
            const int next = NextChoosable(OpenItems(hwnd), track.hotItem, virtualKey == VK_DOWN ? 1 : -1);
            if (next >= 0) SetHotItem(hwnd, next);
        }
        break;
    case VK_RETURN:
        if (!track.open) Open(hwnd, track.title, true);
        else if (track.hotItem >= 0) Choose(hwnd, track.hotItem);
        break;
    default: break;  // no mnemonics: other keys do nothing while the menu is tracked
    }
}

// The menu's pointer event, queued by NotifyMenuPointer.
void TakePointer(const MSG& input) {
    const auto what = static_cast<MenuPointer>(LOWORD(input.wParam));
    const auto button = static_cast<MouseButton>(HIWORD(input.wParam));
    const MenuHit hit = {static_cast<MenuHit::Kind>(LOWORD(input.lParam)), static_cast<short>(HIWORD(input.lParam))};
    if (what == MenuPointer::Press) Layer().menuTookButtons |= ButtonBit(button);
    if (what == MenuPointer::Release) Layer().menuTookButtons &= ~ButtonBit(button);
    const HWND hwnd = input.hwnd;
    const bool left = button == MouseButton::Left;
    if (!Tracking(hwnd)) {
        if (what == MenuPointer::Press && left && hit.kind == MenuHit::Kind::Title) Open(hwnd, hit.index, false);
        return;
    }
    switch (what) {
    case MenuPointer::Press: Press(hwnd, left, hit); return;
    case MenuPointer::Motion: Motion(hwnd, hit); return;
    case MenuPointer::Release:
        if (left) Release(hwnd, hit);
        return;
    }
}

// A pointer message of the window's client area while its menu is tracked:
// a left press or release leaves the menu and goes on to the window (false);
// the menu takes the rest, and a press of another button leaves it too.
bool TakeClientPointer(const MSG& input) {
    const HWND hwnd = input.hwnd;
    switch (input.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: Leave(); return false;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        Layer().menuTookButtons |=
            ButtonBit(input.message == WM_RBUTTONDOWN ? MouseButton::Right : MouseButton::Middle);
        Leave();
        return true;
    case WM_MOUSEMOVE: Motion(hwnd, MenuHit{}); return true;
    default: return true;  // the other releases and the wheel
    }
}

std::optional<MouseButton> ReleasedButton(UINT message) {
    switch (message) {
    case WM_LBUTTONUP: return MouseButton::Left;
    case WM_RBUTTONUP: return MouseButton::Right;
    case WM_MBUTTONUP: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

bool IsPointerMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL; }

}  // namespace

void NotifyMenuPointer(HWND hwnd, MenuPointer what, MouseButton button, const MenuHit& hit) {
    if (LookUpWindow(hwnd) == nullptr) return;
    PostInput(hwnd, kMenuPointerInput, MAKEWPARAM(static_cast<WORD>(what), static_cast<WORD>(button)),
              MAKELPARAM(static_cast<WORD>(hit.kind), static_cast<WORD>(static_cast<short>(hit.index))));
}

bool MenuDecides(const MSG& input) {
    if (input.message == kMenuPointerInput) return true;
    if (Tracking(input.hwnd) && (IsKeyMessage(input.message) || IsPointerMessage(input.message))) return true;
    const std::optional<MouseButton> released = ReleasedButton(input.message);
    return released && (Layer().menuTookButtons & ButtonBit(*released)) != 0;
}

bool MenuTakesFirstInput() {
    std::deque<MSG>& queue = Layer().input;
    if (queue.empty() || !MenuDecides(queue.front())) return false;
    const MSG input = queue.front();
    // What follows may run window procedures, which may change the queue.
    queue.pop_front();
    const std::optional<MouseButton> released = ReleasedButton(input.message);
    const bool tookPress = released && (Layer().menuTookButtons & ButtonBit(*released)) != 0;
    if (released) Layer().menuTookButtons &= ~ButtonBit(*released);
    bool taken = true;
    if (input.message == kMenuPointerInput) {
        TakePointer(input);
    } else if (!Tracking(input.hwnd)) {
        taken = tookPress;  // the release of a press that the menu took
    } else if (IsKeyMessage(input.message)) {
        TakeKey(input.hwnd, static_cast<UINT>(input.wParam),
                input.message == WM_KEYDOWN || input.message == WM_SYSKEYDOWN);
    } else {
        taken = TakeClientPointer(input);
    }
    if (!taken) queue.push_front(input);
    return taken;
}

MenuTrackingView MenuTrackingOf(HWND hwnd) {
    MenuTrackingView view;
    if (!Tracking(hwnd)) return view;
    const MenuTrack& track = Track();
    view.active = true;
    view.title = track.title;
    if (track.open) {
        const std::vector<MenuItemView> titles = Titles(hwnd);
        if (track.title >= 0 && track.title < static_cast<int>(titles.size()))
            view.dropDown = titles[static_cast<std::size_t>(track.title)].popup;
        view.hotItem = CanChoose(OpenItems(hwnd), track.hotItem) ? track.hotItem : -1;
    }
    return view;
}

void EnterMenuKeyboardMode(HWND hwnd) {
    if (LookUpWindow(hwnd) == nullptr || Tracking(hwnd)) return;
    const std::vector<MenuItemView> titles = Titles(hwnd);
    const int first = Next(static_cast<int>(titles.size()), -1, 1, [&](int i) { return CanOpen(titles, i); });
    if (first < 0) return;
    TakeInputFrom(hwnd);
    Track() = MenuTrack{};
    Track().hwnd = hwnd;
    Track().title = first;
    Redraw(hwnd);
}

void EndMenu(HWND hwnd) {
    if (Tracking(hwnd)) Leave();
}

POINT PlaceDropDown(const RECT& title, SIZE size, const RECT& screen) {
    // A title partly or wholly off the screen still gets its drop-down on
    // the screen: moved in, as far as it needs.
    const LONG lowest = std::max(screen.top, screen.bottom - size.cy);
    POINT at = {std::max(screen.left, std::min(title.left, screen.right - size.cx)), title.bottom};
    if (title.bottom + size.cy <= screen.bottom) {
        at.y = std::max(screen.top, title.bottom);
        return at;
    }
    if (title.top - size.cy >= screen.top) {
        at.y = std::min(lowest, title.top - size.cy);
        return at;
    }
    // Too tall for either side: as far up the screen as it needs, beside the title.
    at.y = lowest;
    if (title.right + size.cx <= screen.right) at.x = title.right;
    else if (title.left - size.cx >= screen.left) at.x = title.left - size.cx;
    else at.y = std::max(screen.top, title.bottom);  // no room beside it either: below, cut off by the screen's edge
    return at;
}

}  // namespace winlayer
