// How a window's menu bar is tracked: by the pointer (a press on a title
// opens its drop-down) and by the keyboard (F10 or a lone Alt selects the
// first title, arrows move, Return opens and chooses, Escape steps back).
// The rules live here once; a backend reports what lies under the pointer
// and draws what MenuTrackingOf says whenever the core calls MenuChanged.
#pragma once

#include <windows.h>

#include "core/notify.h"

namespace winlayer {

// What the pointer is over, as the backend that draws the menu finds it.
struct MenuHit {
    enum class Kind { Outside, Title, Item, DropDown };  // DropDown: the open drop-down, but no item
    Kind kind = Kind::Outside;
    int index = -1;  // Title: its place on the bar; Item: its place in the open drop-down
};

enum class MenuPointer { Press, Release, Motion };

// A pointer event on the menu bar or its drop-down, or anywhere while the
// menu is being tracked (`button` is not looked at for motion). Only the
// left button opens and chooses. The release of a press the menu took is
// the menu's, also when NotifyButton reports it after the menu was left.
void NotifyMenuPointer(HWND hwnd, MenuPointer what, MouseButton button, const MenuHit& hit);
// Core side: whether NotifyButton's release belongs to a press the menu took.
bool MenuTakesRelease(MouseButton button);

// What the menu of the window shows now.
struct MenuTrackingView {
    bool active = false;       // the menu takes the pointer and the keys
    int title = -1;            // the selected title, -1 for none
    HMENU dropDown = nullptr;  // the drop-down shown under (or over) it, null for none
    int hotItem = -1;          // its highlighted item, -1 for none; never a grayed one
};
MenuTrackingView MenuTrackingOf(HWND hwnd);

// Where a drop-down of this size opens for a title, all in screen
// coordinates: below the title where it fits on the screen, else above it,
// else beside it; never over the title itself.
POINT PlaceDropDown(const RECT& title, SIZE size, const RECT& screen);

// Core side: a key while the menu is tracked is the menu's (true) and not the window's.
bool MenuTakesKey(HWND hwnd, UINT virtualKey, bool pressed);
// WM_SYSCOMMAND SC_KEYMENU: the first title is selected by keyboard.
void EnterMenuKeyboardMode(HWND hwnd);

}  // namespace winlayer
