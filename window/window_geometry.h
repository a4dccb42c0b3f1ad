// The curve window's geometry: the 640 x 480 client area that the scene maps
// onto, and the outer size that the program asks for, 645 x 532, whose frame,
// caption and menu bar leave that client area. Every other size, edge and
// centre of the window is derived from these two.
#pragma once

struct WindowSize {
    int width;
    int height;
};

constexpr WindowSize kClientAreaSize{640, 480};
constexpr WindowSize kCurveWindowSize{645, 532};

// The client area's last column and row.
constexpr int kLastClientX = kClientAreaSize.width - 1;
constexpr int kLastClientY = kClientAreaSize.height - 1;

// The client area's centre, (320, 240): pixels map to clip space about it.
constexpr double kClientHalfWidth = kClientAreaSize.width / 2.0;
constexpr double kClientHalfHeight = kClientAreaSize.height / 2.0;
