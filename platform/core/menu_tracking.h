// How a window's menu bar is tracked: by the pointer (a press on a title
// opens its drop-down, a release on an enabled item chooses it) and by the
// keyboard (F10 or a lone Alt selects the first title, arrows move, Return
// opens and chooses, Escape steps back). The rules live here once; a backend
// reports what lies under the pointer and draws what MenuTrackingOf says
// whenever the core calls MenuChanged.
//
// Everything the menu decides is decided as the input reaches the front of
// the queue, in the order it came, as Win32's menu loop reads it: a key
// typed before a click on a title is the window's, one typed after it the
// menu's.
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

// A pointer event on the menu bar or its drop-down, or, while the menu is
// tracked, anywhere but over the window's client area, whose pointer events
// the backend reports through NotifyButton and NotifyPointerMotion as always
// (`button` is not looked at for motion). Only the left button opens and
// chooses.
void NotifyMenuPointer(HWND hwnd, MenuPointer what, MouseButton button, const MenuHit& hit);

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
// else beside it; never over the title itself, and never off the screen
// (the monitor that holds the title) where it fits on it.
POINT PlaceDropDown(const RECT& title, SIZE size, const RECT& screen);

// Core side (message_queue.cpp). Whether the menu decides this input before
// the window may see it: the menu's pointer events, the keys and pointer
// messages of a window whose menu is tracked, the release of a press the
// menu took.
bool MenuDecides(const MSG& input);
// Takes the first input of the queue when it is the menu's (true). False
// when it goes on to the window: a left press or release in the client area
// ends the tracking first, and the window gets it, as in Win32.
bool MenuTakesFirstInput();
// WM_SYSCOMMAND SC_KEYMENU: the first title is selected by keyboard.
void EnterMenuKeyboardMode(HWND hwnd);
// The window's menu is no longer tracked (WM_CANCELMODE, the window
// deactivated, hidden or destroyed); nothing when it was not.
void EndMenu(HWND hwnd);

}  // namespace winlayer
