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

bool IsInClientArea(LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    return x >= 0 && x <= kLastClientX && y >= 0 && y <= kLastClientY;
}

UINT CheckedIf(bool condition) { return condition ? MF_CHECKED : MF_UNCHECKED; }

}  // namespace

OndrelWindow::OndrelWindow(const WindowSize& size, const std::string& title) : CWindow(size, title) {}

OndrelWindow::~OndrelWindow() = default;

LRESULT OndrelWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only a mouse message says where the cursor is; a key's or a paint's
    // lParam is no position.
    if (input.trackCursor && IsClientMouseMessage(message)) TrackCursor(lParam);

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
        // Outside the client area only while the right drag holds the capture,
        // which has brought the cursor to the edge above; no point goes there.
        if (!IsInClientArea(lParam)) break;
        input.cursorX = ClientX(lParam);
        input.cursorY = ClientY(lParam);
        Request(InputRequestKind::addPointRequest);
        // A button message carries no wheel delta: t stays, the curve is recomputed.
        StepT(wParam);
        break;
    case WM_RBUTTONDOWN:
        // The capture brings the release here wherever it happens.
        SetCapture(windowHandle);
        input.dragging = true;
        input.trackCursor = true;
        // The drag starts where the button went down, not at the last click:
        // a press that does not move brings the nearest point there.
        input.cursorX = ClientX(lParam);
        input.cursorY = ClientY(lParam);
        input.dragUnfollowed = true;
        break;
    case WM_RBUTTONUP:
        // The release's own position, recorded above, is where the drag ends.
        ReleaseCapture();
        EndDrag();
        break;
    case WM_CAPTURECHANGED:
        // Released above, or lost to another window: the drag ends either way.
        EndDrag();
        break;
    case WM_MOUSEWHEEL: StepT(wParam); break;
    default: break;
    }
    return DefWindowProcA(windowHandle, message, wParam, lParam);
}

void OndrelWindow::OnKeyDown(WPARAM virtualKey) {
    switch (virtualKey) {
    case 'A': Request(InputRequestKind::detailDownRequest); break;
    case 'C': Request(InputRequestKind::clearRequest); break;
    case 'D': Request(InputRequestKind::printDisplayPointsRequest); break;
    case 'P': Request(InputRequestKind::printControlPointsRequest); break;
    case 'Q': Request(InputRequestKind::detailUpRequest); break;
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
        Request(InputRequestKind::recomputeRequest);
        break;
    case ID_ALGORITHM_BBFORM:
        input.algorithm = CurveAlgorithm::BBForm;
        Request(InputRequestKind::recomputeRequest);
        break;
    case ID_ALGORITHM_MIDPOINT:
        input.algorithm = CurveAlgorithm::MidpointSubdivision;
        Request(InputRequestKind::recomputeRequest);
        break;
    case ID_FILE_CLEAR: Request(InputRequestKind::clearRequest); break;
    case ID_SHELLS_DISPLAY:
        // Accepted even while the item is grayed.
        input.displayShells = !input.displayShells;
        Request(InputRequestKind::recomputeRequest);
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

void OndrelWindow::Request(InputRequestKind kind) {
    input.requests.push_back(InputRequest{kind, Point2{input.cursorX, input.cursorY}, input.algorithm});
}

void OndrelWindow::TrackCursor(LPARAM lParam) {
    const float x = ClientX(lParam);
    const float y = ClientY(lParam);
    if (x != input.cursorX || y != input.cursorY) input.dragUnfollowed = true;
    input.cursorX = x;
    input.cursorY = y;
}

void OndrelWindow::EndDrag() {
    // A position that no pass has followed yet (the press itself, a last move,
    // a release elsewhere) would otherwise never reach the point: the point
    // still goes where the drag ended.
    if (input.dragging && input.dragUnfollowed) Request(InputRequestKind::dragToRequest);
    input.dragging = false;
    input.trackCursor = false;
    input.dragUnfollowed = false;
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
    Request(InputRequestKind::recomputeRequest);
}
