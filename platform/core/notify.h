// How a backend reports native input to the core. Each call becomes the
// window messages that Win32 makes for the same input; backends never build
// messages themselves.
#pragma once

#include <windows.h>

namespace winlayer {

enum class MouseButton { Left, Right, Middle };

// Pointer events in client coordinates; backends report only those over the client area.
void NotifyButton(HWND hwnd, MouseButton button, bool pressed, int clientX, int clientY);
void NotifyPointerMotion(HWND hwnd, int clientX, int clientY);
// notches > 0: away from the user. Screen coordinates, as WM_MOUSEWHEEL carries them.
void NotifyWheel(HWND hwnd, int notches, int screenX, int screenY);
// virtualKey: 'A'..'Z' for letters whatever the case, VK_* otherwise.
void NotifyKey(HWND hwnd, UINT virtualKey, UINT scanCode, bool pressed, bool autoRepeat, bool altHeld);

// Made by the core's menu tracking (menu_tracking.h), to which backends
// report the menu's pointer events. A drop-down of the menu bar is about to
// open (index on the bar, 0-based).
void NotifyMenuOpening(HWND hwnd, HMENU popup, int barIndex);
// An item was chosen; ignored for grayed or disabled items.
void NotifyMenuItemChosen(HWND hwnd, UINT commandId);

// The window manager's close box.
void NotifyCloseRequested(HWND hwnd);
// Part of the client area must be redrawn.
void NotifyExposed(HWND hwnd);
// The window manager placed the window: its client area's top-left corner on the screen.
void NotifyMoved(HWND hwnd, int clientScreenX, int clientScreenY);
// The connection to the window system is gone: every window counts as destroyed.
void NotifyDisplayLost();

}  // namespace winlayer
