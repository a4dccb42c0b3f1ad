#include "window/ondrel_window.h"

#include "resources/resource_ids.h"

#include <windowsx.h>

namespace {

// A position the capture reports outside the client area is brought back to
// its edge (kLastClientX, kLastClientY), so a dragged point stays visible and
// can be taken again.
float Clamped(int value, int last) { return static_cast<float>(value < 0 ? 0 : (value > last ? last : value)); }
float ClientX(LPARAM lParam) { return Clamped(GET_X_LPARAM(lParam), kLastClientX); }
float ClientY(LPARAM lParam) { return Clamped(GET_Y_LPARAM(lParam), kLastClientY); }

// The messages whose lParam is a position in the client area (the wheel's is on the screen).
bool IsClientMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }

UINT CheckedIf(bool condition) { return condition ? MF_CHECKED : MF_UNCHECKED; }

}  // namespace

OndrelWindow::OndrelWindow(const WindowSize& size, const std::string& title) : CWindow(size, title) {}

OndrelWindow::~OndrelWindow() = default;

LRESULT OndrelWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only a mouse message says where the cursor is; a key's or a paint's
    // lParam is no position.
    if (input.trackCursor && IsClientMouseMessage(message)) {
        input.cursorX = ClientX(lParam);
        input.cursorY = ClientY(lParam);
    }

    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(windowHandle, &paint);
        EndPaint(windowHandle, &paint);
        break;
    }
    case WM_KEYDOWN: OnKeyDown(wParam); break;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); break;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam)); break;
    case WM_LBUTTONDOWN:
        // Outside the client area only while the right drag holds the capture.
        input.cursorX = ClientX(lParam);
        input.cursorY = ClientY(lParam);
        input.addPointRequest = true;
        // A button message carries no wheel delta: t stays, the curve is recomputed.
        StepT(wParam);
        break;
    case WM_RBUTTONDOWN:
        // The capture brings the release here wherever it happens.
        SetCapture(windowHandle);
        input.dragging = true;
        input.trackCursor = true;
        break;
    case WM_RBUTTONUP:
        ReleaseCapture();
        input.dragging = false;
        input.trackCursor = false;
        break;
    case WM_CAPTURECHANGED:
        // Released above, or lost to another window: the drag ends either way.
        input.dragging = false;
        input.trackCursor = false;
        break;
    case WM_MOUSEWHEEL: StepT(wParam); break;
    default: break;
    }
    return DefWindowProcA(windowHandle, message, wParam, lParam);
}

void OndrelWindow::OnKeyDown(WPARAM virtualKey) {
    switch (virtualKey) {
    case 'A': input.detailDownRequest = true; break;
    case 'C': input.clearRequest = true; break;
    case 'D': input.printDisplayPointsRequest = true; break;
    case 'P': input.printControlPointsRequest = true; break;
    case 'Q': input.detailUpRequest = true; break;
    default: break;
    }
}

void OndrelWindow::OnCommand(WORD commandId) {
    switch (commandId) {
    case ID_FILE_EXIT:
        // The default handling of the close destroys the window on a later dispatch.
        PostMessageA(windowHandle, WM_CLOSE, 0, 0);
        break;
    case ID_ALGORITHM_NLI:
        input.algorithm = CurveAlgorithm::NLI;
        input.recomputeRequest = true;
        break;
    case ID_ALGORITHM_BBFORM:
        input.algorithm = CurveAlgorithm::BBForm;
        input.recomputeRequest = true;
        break;
    case ID_ALGORITHM_MIDPOINT:
        input.algorithm = CurveAlgorithm::MidpointSubdivision;
        input.recomputeRequest = true;
        break;
    case ID_FILE_CLEAR: input.clearRequest = true; break;
    case ID_SHELLS_DISPLAY:
        // Accepted even while the item is grayed.
        input.displayShells = !input.displayShells;
        input.recomputeRequest = true;
        break;
    default: break;
    }
}

void OndrelWindow::OnInitMenuPopup(HMENU menu) {
    CheckMenuItem(menu, ID_ALGORITHM_NLI, MF_BYCOMMAND | CheckedIf(input.algorithm == CurveAlgorithm::NLI));
    CheckMenuItem(menu, ID_ALGORITHM_BBFORM, MF_BYCOMMAND | CheckedIf(input.algorithm == CurveAlgorithm::BBForm));
    CheckMenuItem(menu, ID_ALGORITHM_MIDPOINT,
                  MF_BYCOMMAND | CheckedIf(input.algorithm == CurveAlgorithm::MidpointSubdivision));
    EnableMenuItem(menu, ID_SHELLS_DISPLAY,
                   MF_BYCOMMAND | (input.algorithm == CurveAlgorithm::NLI ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    CheckMenuItem(menu, ID_SHELLS_DISPLAY, MF_BYCOMMAND | CheckedIf(input.displayShells));
}

void OndrelWindow::StepT(WPARAM wParam) {
    const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (delta > 0) {
        input.t = static_cast<float>(static_cast<double>(input.t) + static_cast<double>(input.tStep));
        if (input.t > 1.0f) {
            input.t = 1.0f;
        }
    } else if (delta < 0) {
        input.t = static_cast<float>(static_cast<double>(input.t) - static_cast<double>(input.tStep));
        if (input.t < 0.0f) {
            input.t = 0.0f;
        }
    }
    input.recomputeRequest = true;
}
