// Pointer input that every backend must turn into the same window messages:
// the desktop backend's test plays these cases on Xvfb against message_echo,
// the headless backend's test through its script, and both compare what the
// window saw, written as pointer_echo.h writes it, with the lines here.
//
// Positions are client coordinates; those outside the client area lie right
// of it, below it or over the menu bar, where a real screen has room. Two
// moves the window sees never follow each other: waiting moves merge, and
// how many wait together depends on the timing of a real display.
#pragma once

#include <string>
#include <vector>

namespace pointer_cases {

struct Step {
    enum class Kind { Move, LeftDown, LeftUp, RightDown, RightUp, FocusAway };
    Kind kind;
    int x = 0;
    int y = 0;
    std::vector<std::string> seen;  // the lines of what the window sees for this step
};

struct Case {
    const char* name;
    std::vector<Step> steps;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const Step& step : steps) lines.insert(lines.end(), step.seen.begin(), step.seen.end());
        return lines;
    }
};

inline const std::vector<Case>& PointerCases() {
    using Kind = Step::Kind;
    static const std::vector<Case> cases = {
        {"ButtonsInTheClientArea",
         {{Kind::Move, 100, 50, {"WM_MOUSEMOVE 100 50 -"}},
          {Kind::LeftDown, 100, 50, {"WM_LBUTTONDOWN 100 50 L"}},
          {Kind::LeftUp, 100, 50, {"WM_LBUTTONUP 100 50 -"}},
          {Kind::Move, 200, 300, {"WM_MOUSEMOVE 200 300 -"}},
          {Kind::RightDown, 200, 300, {"WM_RBUTTONDOWN 200 300 R"}},
          {Kind::RightUp, 200, 300, {"WM_RBUTTONUP 200 300 -", "WM_CAPTURECHANGED 0"}},
          {Kind::Move, 639, 479, {"WM_MOUSEMOVE 639 479 -"}},
          {Kind::LeftDown, 639, 479, {"WM_LBUTTONDOWN 639 479 L"}},
          {Kind::LeftUp, 639, 479, {"WM_LBUTTONUP 639 479 -"}}}},
        // Without the capture a held button brings nothing from outside, and
        // its release there still counts: the next move holds no button.
        {"NothingFromOutsideWithoutTheCapture",
         {{Kind::Move, 50, 60, {"WM_MOUSEMOVE 50 60 -"}},
          {Kind::LeftDown, 50, 60, {"WM_LBUTTONDOWN 50 60 L"}},
          {Kind::Move, 700, 300, {}},
          {Kind::Move, 300, 520, {}},
          {Kind::Move, 300, -5, {}},
          {Kind::LeftUp, 300, -5, {}},
          {Kind::LeftDown, 300, -5, {}},  // on the menu bar, right of its titles
          {Kind::LeftUp, 300, -5, {}},
          {Kind::Move, 20, 30, {"WM_MOUSEMOVE 20 30 -"}}}},
        {"TheCaptureBringsADragBesideTheWindowAndItsRelease",
         {{Kind::Move, 50, 60, {"WM_MOUSEMOVE 50 60 -"}},
          {Kind::RightDown, 50, 60, {"WM_RBUTTONDOWN 50 60 R"}},
          {Kind::Move, 700, 300, {"WM_MOUSEMOVE 700 300 R"}},
          {Kind::RightUp, 700, 300, {"WM_RBUTTONUP 700 300 -", "WM_CAPTURECHANGED 0"}},
          {Kind::Move, 20, 30, {"WM_MOUSEMOVE 20 30 -"}}}},
        {"TheCaptureBringsADragOverTheMenuBarAndBelowTheWindow",
         {{Kind::Move, 50, 60, {"WM_MOUSEMOVE 50 60 -"}},
          {Kind::RightDown, 50, 60, {"WM_RBUTTONDOWN 50 60 R"}},
          {Kind::Move, 300, -5, {"WM_MOUSEMOVE 300 -5 R"}},
          {Kind::LeftDown, 300, -5, {"WM_LBUTTONDOWN 300 -5 LR"}},
          {Kind::Move, 300, 520, {"WM_MOUSEMOVE 300 520 LR"}},
          {Kind::LeftUp, 300, 520, {"WM_LBUTTONUP 300 520 R"}},
          {Kind::RightUp, 300, 520, {"WM_RBUTTONUP 300 520 -", "WM_CAPTURECHANGED 0"}},
          {Kind::Move, 20, 30, {"WM_MOUSEMOVE 20 30 -"}}}},
        // Another window takes the keyboard: the capture is lost and the
        // pointer is the window's only over its client area again.
        {"TheKeyboardTakenByAnotherWindowEndsTheCapture",
         {{Kind::Move, 50, 60, {"WM_MOUSEMOVE 50 60 -"}},
          {Kind::RightDown, 50, 60, {"WM_RBUTTONDOWN 50 60 R"}},
          {Kind::FocusAway, 0, 0, {"WM_CAPTURECHANGED 0"}},
          {Kind::Move, 700, 300, {}},
          {Kind::RightUp, 700, 300, {}},
          {Kind::Move, 20, 30, {"WM_MOUSEMOVE 20 30 -"}}}},
    };
    return cases;
}

}  // namespace pointer_cases
