// What the window under the pointer cases (pointer_cases.h) does with its
// messages: one line for each pointer message, and the capture for a right drag.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace pointer_cases {

// The window under test uses the capture as the curve window does: taken when
// the right button goes down, released when it comes up.
inline void FollowRightDrag(HWND hwnd, UINT message) {
    if (message == WM_RBUTTONDOWN) SetCapture(hwnd);
    if (message == WM_RBUTTONUP) ReleaseCapture();
}

// "WM_MOUSEMOVE 300 -5 R": a mouse message with its signed client position and
// the buttons held (L, R, M, or - for none); "WM_CAPTURECHANGED 0" with the
// window that took the capture: 0 for none, "self" for the window `hwnd`
// itself (a menu of its own), else "other". Empty for every other message.
inline std::string Describe(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* name = nullptr;
    switch (message) {
    case WM_MOUSEMOVE: name = "WM_MOUSEMOVE"; break;
    case WM_LBUTTONDOWN: name = "WM_LBUTTONDOWN"; break;
    case WM_LBUTTONUP: name = "WM_LBUTTONUP"; break;
    case WM_RBUTTONDOWN: name = "WM_RBUTTONDOWN"; break;
    case WM_RBUTTONUP: name = "WM_RBUTTONUP"; break;
    case WM_CAPTURECHANGED:
        if (lParam == 0) return "WM_CAPTURECHANGED 0";
        return reinterpret_cast<HWND>(lParam) == hwnd ? "WM_CAPTURECHANGED self" : "WM_CAPTURECHANGED other";
    default: return "";
    }
    std::string buttons;
    if ((wParam & MK_LBUTTON) != 0) buttons += "L";
    if ((wParam & MK_RBUTTON) != 0) buttons += "R";
    if ((wParam & MK_MBUTTON) != 0) buttons += "M";
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %d %s", name, static_cast<short>(LOWORD(lParam)),
                  static_cast<short>(HIWORD(lParam)), buttons.empty() ? "-" : buttons.c_str());
    return line;
}

}  // namespace pointer_cases
