// USER32's menu tracking, for the menu bar of a window (menu_tracking.h).
#include "core/menu_tracking.h"

#include "core/layer_state.h"
#include "core/menu_model.h"
#include "core/notify.h"

#include <algorithm>
#include <deque>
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
    track.pressedItem = -1;
    track.hotItem = byKeyboard ? NextChoosable(MenuItems(popup), -1, 1) : -1;
    Redraw(hwnd);
}

void Choose(HWND hwnd, int item) {
    const std::vector<MenuItemView> items = OpenItems(hwnd);
    if (!CanChoose(items, item)) return;
    const UINT command = items[static_cast<std::size_t>(item)].commandId;
    Leave();
    NotifyMenuItemChosen(hwnd, command);
}

void SetHotItem(HWND hwnd, int item) {
    if (Track().hotItem == item) return;
    Track().hotItem = item;
    Redraw(hwnd);
}

void Press(HWND hwnd, bool left, const MenuHit& hit) {
    const MenuTrack& track = Track();
    switch (hit.kind) {
    case MenuHit::Kind::Title:
        if (hit.index == track.title && track.open) Leave();  // a second click on the open title closes it
        else if (left) Open(hwnd, hit.index, false);
        return;
    case MenuHit::Kind::Item: Track().pressedItem = left ? hit.index : -1; return;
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

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

unsigned ButtonBit(MouseButton button) { return 1u << static_cast<unsigned>(button); }

}  // namespace

bool MenuTakesRelease(MouseButton button) {
    unsigned& taken = Layer().menuTookButtons;
    if ((taken & ButtonBit(button)) == 0) return false;
    taken &= ~ButtonBit(button);
    return true;
}

void NotifyMenuPointer(HWND hwnd, MenuPointer what, MouseButton button, const MenuHit& hit) {
    if (what == MenuPointer::Press) Layer().menuTookButtons |= ButtonBit(button);
    if (what == MenuPointer::Release) Layer().menuTookButtons &= ~ButtonBit(button);
    if (LookUpWindow(hwnd) == nullptr) return;
    const bool leftButton = button == MouseButton::Left;
    if (!Tracking(hwnd)) {
        if (what == MenuPointer::Press && leftButton && hit.kind == MenuHit::Kind::Title) Open(hwnd, hit.index, false);
        return;
    }
    switch (what) {
    case MenuPointer::Press: Press(hwnd, leftButton, hit); return;
    case MenuPointer::Motion: Motion(hwnd, hit); return;
    case MenuPointer::Release: {
        // Only a release on the item the press went down on chooses it: not
        // the release of the press that opened the drop-down, wherever it lands.
        const int pressed = Track().pressedItem;
        Track().pressedItem = -1;
        if (leftButton && hit.kind == MenuHit::Kind::Item && hit.index == pressed) Choose(hwnd, pressed);
        return;
    }
    }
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

bool MenuTakesKey(HWND hwnd, UINT virtualKey, bool pressed) {
    if (!Tracking(hwnd)) return false;
    if (!pressed) return true;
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
    return true;
}

void EnterMenuKeyboardMode(HWND hwnd) {
    if (LookUpWindow(hwnd) == nullptr || Tracking(hwnd)) return;
    const std::vector<MenuItemView> titles = Titles(hwnd);
    const int first = Next(static_cast<int>(titles.size()), -1, 1, [&](int i) { return CanOpen(titles, i); });
    if (first < 0) return;
    Track() = MenuTrack{};
    Track().hwnd = hwnd;
    Track().title = first;
    Redraw(hwnd);

    // Keys typed after the one that selected the bar, and waiting, are the
    // menu's: Win32's menu loop reads them from the queue.
    std::deque<MSG>& input = Layer().input;
    while (Tracking(hwnd) && !input.empty() && input.front().hwnd == hwnd && IsKeyMessage(input.front().message)) {
        const MSG key = input.front();
        input.pop_front();
        const bool pressed = key.message == WM_KEYDOWN || key.message == WM_SYSKEYDOWN;
        MenuTakesKey(hwnd, static_cast<UINT>(key.wParam), pressed);
    }
}

POINT PlaceDropDown(const RECT& title, SIZE size, const RECT& screen) {
    POINT at = {std::max(screen.left, std::min(title.left, screen.right - size.cx)), title.bottom};
    if (title.bottom + size.cy <= screen.bottom) return at;
    if (title.top - size.cy >= screen.top) {
        at.y = title.top - size.cy;
        return at;
    }
    // Too tall for either side: as far up the screen as it needs, beside the title.
    at.y = std::max(screen.top, screen.bottom - size.cy);
    if (title.right + size.cx <= screen.right) at.x = title.right;
    else if (title.left - size.cx >= screen.left) at.x = title.left - size.cx;
    else at.y = title.bottom;  // no room beside it either: below, cut off by the screen's edge
    return at;
}

}  // namespace winlayer
