// The layer's non-client metrics. The native window system draws the real
// frame and title; these numbers only decide how an outer window size splits
// into frame, caption, menu bar and client area, so that a program that sizes
// its window as it would on Windows gets the client area it expects.
//
//   frame:      2 pixels on every side, plus a 1-pixel shadow line on the
//               right and at the bottom
//   caption:    25 pixels, below the top frame, for windows with WS_CAPTION
//               (every overlapped window has one)
//   menu bar:   22 pixels, below the caption, when the window has a menu
//
// So a 645 x 532 overlapped window with a menu has a 640 x 480 client area.
#pragma once

#include <windows.h>

namespace winlayer {

constexpr int kFrameWidth = 2;
constexpr int kShadowWidth = 1;
constexpr int kCaptionHeight = 25;
constexpr int kNonClientMenuBarHeight = 22;

// The layer's virtual screen: default positions and the largest tracking size.
constexpr int kScreenWidth = 4096;
constexpr int kScreenHeight = 4096;
constexpr int kMinTrackWidth = 112;
constexpr int kMinTrackHeight = 27;
constexpr int kDefaultX = 0;
constexpr int kDefaultY = 0;
constexpr int kDefaultWidth = 645;
constexpr int kDefaultHeight = 532;

// Frame thickness on each side of a window with this style.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
FrameInsets NonClientInsets(DWORD style, bool hasMenu);

}  // namespace winlayer
