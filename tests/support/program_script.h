// Scripted native input for the program run through the headless backend:
// each helper queues input for the pass being scripted; EndPass() closes that pass.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "curves/math_manager.h"
#include "headless/headless_script.h"
#include "tests/support/curve_window.h"

namespace headless = winlayer::headless;

inline void Click(int x, int y) {
    headless::LeftDown(x, y);
    headless::LeftUp(x, y);
}

inline void ChooseMenuItem(int barIndex, UINT commandId) {
    headless::OpenMenu(barIndex);
    headless::ChooseMenuItem(commandId);
}

inline void Keys(std::initializer_list<UINT> virtualKeys) {
    for (UINT key : virtualKeys) headless::Key(key);
}

// One pass per point, each with a left click at the point.
inline void ClickEach(const PointList& points) {
    for (const Point2& point : points) {
        Click(static_cast<int>(point.x), static_cast<int>(point.y));
        headless::EndPass();
    }
}

// A pass that presses the close box.
inline void CloseInNextPass() {
    headless::CloseBox();
    headless::EndPass();
}
