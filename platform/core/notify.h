// How a backend reports native input to the core. Each call becomes the
// window messages that Win32 makes for the same input; backends never build
// messages themselves.
#pragma once

#include <windows.h>

namespace winlayer {

enum class MouseButton { Left, Right, Middle };

// Backends report every pointer event of a window, wherever the pointer is:
// positions are in the window's client coordinates, also outside the client
// area, and `held` is the native system's MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
// state just before the event. The core decides which of them the window sees
// (the client area, or anywhere while it holds the capture), keeps the held
// buttons and merges waiting moves.
void NotifyButton(HWND hwnd, MouseButton button, bool pressed, int clientX, int clientY, WPARAM held);
void NotifyPointerMotion(HWND hwnd, int clientX, int clientY, WPARAM held);
// notches > 0: away from the user. Client coordinates, as for the buttons;
// the core gives WM_MOUSEWHEEL the screen's.
void NotifyWheel(HWND hwnd, int notches, int clientX, int clientY);
// virtualKey: 'A'..'Z' for letters whatever the case, VK_* otherwise. A
// held key's auto-repeat is reported as one more press: the core keeps which
// keys are down, and a press of one is a repeat.
void NotifyKey(HWND hwnd, UINT virtualKey, UINT scanCode, bool pressed, bool altHeld);

// Made by the core's menu tracking (menu_tracking.h), to which backends
// report the menu's pointer events. A drop-down of the menu bar is about to
// open (index on the bar, 0-based).
void NotifyMenuOpening(HWND hwnd, HMENU popup, int barIndex);

// Another window took the keyboard: the keys and buttons held count as
// released, the window's menu is no longer tracked and a capture the window
// held is lost (WM_CANCELMODE).
void NotifyFocusLost(HWND hwnd);
// Another program grabbed the keyboard or the pointer while the window had
// them (a window manager's Alt+drag or Alt+Tab): the keys held count as
// released, and no key held before it is alone with what comes after.
void NotifyInputTakenElsewhere(HWND hwnd);
// The window system hid the window: minimised it, or showed another desktop.
// It is deactivated, as on NotifyFocusLost, and iconic (IsIconic) until
// the window system shows it again.
void NotifyHidden(HWND hwnd);
void NotifyShown(HWND hwnd);

// The window manager's close box.
void NotifyCloseRequested(HWND hwnd);
// Part of the client area must be redrawn.
void NotifyExposed(HWND hwnd);
// What becomes of an open drop-down when its window moves: a native window of
// its own stays where it was, so the menu closes; one drawn in the window's
// own content (the page's) moves with it, and the menu stays open.
enum class OpenMenuOnMove { kCloses, kMovesAlong };
// The window manager placed the window: its client area's top-left corner on
// the screen.
void NotifyMoved(HWND hwnd, int clientScreenX, int clientScreenY, OpenMenuOnMove openMenu);
// Another program destroyed the native window: the window is destroyed as
// DestroyWindow destroys it (WM_DESTROY, WM_NCDESTROY), and the backend is
// then asked to destroy what is left of the native one.
void NotifyDestroyed(HWND hwnd);
// The connection to the window system is gone: every window counts as destroyed.
void NotifyDisplayLost();

}  // namespace winlayer
