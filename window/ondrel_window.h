// The curve window: records mouse, wheel, key and menu input in its
// InputState for the frame loop, and keeps the menu's marks in step with it.
#pragma once

#include "window/cwindow.h"
#include "window/input_state.h"

class OndrelWindow : public CWindow {
public:
    InputState input;

    OndrelWindow(const WindowSize& size, const std::string& title);
    ~OndrelWindow() override;

    // Records the message in input; every message but WM_DESTROY then goes
    // on to the default handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnKeyDown(WPARAM virtualKey);
    void OnCommand(WORD commandId);
    void OnInitMenuPopup(HMENU menu);
    void StepT(WPARAM wParam);
    // Adds a request with the cursor and the algorithm as they are now.
    void Request(InputRequestKind kind);
    // Moves the drag's cursor to a mouse message's position.
    void TrackCursor(LPARAM lParam);
    void EndDrag();
};
