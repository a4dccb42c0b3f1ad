#include "app/frame_loop.h"

#include <vector>

#include "render/draw.h"

namespace {

// One frame at 60 Hz, in the milliseconds that Sleep takes.
constexpr DWORD kFrameMilliseconds = 1000 / 60;

// One pass, after the messages of this pass have been dispatched; whether its
// frame was presented.
bool ServeRequestsAndDraw(InputState& input, Math_Manager& mathManager, HDC deviceContext, int& detailLevel) {
    ClearFrame();

    mathManager.t = input.t;

    if (input.addPointRequest && mathManager.controlPoints.size() < MAX_CONTROL_POINTS) {
        mathManager.controlPoints.push_back(Point2{input.cursorX, input.cursorY});
        mathManager.Recompute(input.algorithm, detailLevel);
    }
    input.addPointRequest = false;

    if (input.detailUpRequest) {
        ++detailLevel;
        input.detailUpRequest = false;
        input.recomputeRequest = true;
    }
    if (input.detailDownRequest) {
        --detailLevel;
        input.detailDownRequest = false;
        input.recomputeRequest = true;
    }
    detailLevel = ClampedCurveDetail(detailLevel);

    if (input.recomputeRequest) {
        mathManager.showShells = input.displayShells;
        mathManager.Recompute(input.algorithm, detailLevel);
        input.recomputeRequest = false;
    }

    if (input.printControlPointsRequest) {
        mathManager.PrintControlPoints();
        input.printControlPointsRequest = false;
    }
    if (input.printDisplayPointsRequest) {
        mathManager.PrintDisplayPoints();
        input.printDisplayPointsRequest = false;
    }

    if (input.clearRequest) {
        ClearFrame();
        mathManager.controlPoints.clear();
        mathManager.displayPoints.clear();
        input.clearRequest = false;
    }

    // Every pass while the right button is held, moved or not.
    if (input.dragging && !mathManager.controlPoints.empty()) {
        const Point2 cursor{input.cursorX, input.cursorY};
        mathManager.controlPoints[mathManager.FindNearestControlPoint(cursor)] = cursor;
        mathManager.Recompute(input.algorithm, detailLevel);
    }

    // The shells are drawn under nested linear interpolation only.
    static const std::vector<PointList> kNoShells;
    const CurveLine curve{&mathManager.displayPoints, kCurveColour};
    DrawScene(mathManager.controlPoints, input.algorithm == CurveAlgorithm::NLI ? mathManager.shells : kNoShells,
              &curve, 1);
    return SwapBuffers(deviceContext) != FALSE;
}

// A swap that fails (no usable OpenGL) returns at once: without the wait the
// loop would take a whole core.
void WaitForRestOfFrame(DWORD passStart) {
    const DWORD elapsed = GetTickCount() - passStart;
    if (elapsed < kFrameMilliseconds) Sleep(kFrameMilliseconds - elapsed);
}

}  // namespace

void PumpMessages() {
    // One record for the whole run, shared by every call.
    static MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void RunFrameLoop(OndrelWindow& window, Math_Manager& mathManager, HDC deviceContext) {
    int detailLevel = kStartDetailLevel;
    while (IsWindow(window.windowHandle)) {
        const DWORD passStart = GetTickCount();
        PumpMessages();
        if (!ServeRequestsAndDraw(window.input, mathManager, deviceContext, detailLevel)) {
            WaitForRestOfFrame(passStart);
        }
    }
}
