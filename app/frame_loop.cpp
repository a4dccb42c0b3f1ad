#include "app/frame_loop.h"

#include <vector>

#include "render/draw.h"

namespace {

// One frame at 60 Hz, in the milliseconds that Sleep takes.
constexpr DWORD kFrameMilliseconds = 1000 / 60;

// A recompute that the requests served so far call for, made once for a run
// of them: before a listing of the display points and after the last request.
class PendingRecompute {
public:
    void Ask(CurveAlgorithm algorithm) {
        due_ = true;
        algorithm_ = algorithm;
    }

    void MakeIfDue(const InputState& input, Math_Manager& mathManager, int detailLevel) {
        if (!due_) return;
        mathManager.showShells = input.displayShells;
        mathManager.Recompute(algorithm_, detailLevel);
        due_ = false;
    }

private:
    bool due_ = false;
    CurveAlgorithm algorithm_ = CurveAlgorithm::NLI;
};

void MoveNearestPointTo(Math_Manager& mathManager, Point2 position) {
    mathManager.controlPoints[mathManager.FindNearestControlPoint(position)] = position;
}

// Every request recorded since the last pass, in the order it came, each with
// the cursor and algorithm of its moment; then the list is emptied.
void ServeRequests(InputState& input, Math_Manager& mathManager, int& detailLevel) {
    PendingRecompute recompute;
    for (const InputRequest& request : input.requests) {
        switch (request.kind) {
        case InputRequestKind::addPointRequest:
            // One beyond the limit is dropped without a word.
            if (mathManager.controlPoints.size() < MAX_CONTROL_POINTS) {
                mathManager.controlPoints.push_back(request.position);
                recompute.Ask(request.algorithm);
            }
            break;
        case InputRequestKind::detailUpRequest:
            detailLevel = ClampedCurveDetail(detailLevel + 1);
            recompute.Ask(request.algorithm);
            break;
        case InputRequestKind::detailDownRequest:
            detailLevel = ClampedCurveDetail(detailLevel - 1);
            recompute.Ask(request.algorithm);
            break;
        case InputRequestKind::recomputeRequest: recompute.Ask(request.algorithm); break;
        case InputRequestKind::printControlPointsRequest: mathManager.PrintControlPoints(); break;
        case InputRequestKind::printDisplayPointsRequest:
            recompute.MakeIfDue(input, mathManager, detailLevel);
            mathManager.PrintDisplayPoints();
            break;
        case InputRequestKind::clearRequest:
            ClearFrame();
            mathManager.controlPoints.clear();
            mathManager.displayPoints.clear();
            break;
        case InputRequestKind::dragToRequest:
            if (!mathManager.controlPoints.empty()) {
                MoveNearestPointTo(mathManager, request.position);
                recompute.Ask(request.algorithm);
            }
            break;
        }
    }
    recompute.MakeIfDue(input, mathManager, detailLevel);
    input.requests.clear();
}

// What a pass does with the messages it dispatched, drawn or not.
void ServePass(InputState& input, Math_Manager& mathManager, int& detailLevel) {
    mathManager.t = input.t;

    ServeRequests(input, mathManager, detailLevel);

    // Every pass while the right button is held, moved or not.
    if (input.dragging) {
        input.dragUnfollowed = false;
        if (!mathManager.controlPoints.empty()) {
            MoveNearestPointTo(mathManager, Point2{input.cursorX, input.cursorY});
            mathManager.Recompute(input.algorithm, detailLevel);
        }
    }
}

// The pass's picture; whether it was presented.
bool Draw(const InputState& input, const Math_Manager& mathManager, HDC deviceContext) {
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
    int detailLevel = kMaxCurveDetail;  // the program starts at the finest detail
    while (IsWindow(window.windowHandle)) {
        const DWORD passStart = GetTickCount();
        PumpMessages();
        // A window that nobody sees (minimised, on another desktop) is not
        // drawn: the next pass comes with the next message, and the one that
        // shows it again draws at once.
        if (IsIconic(window.windowHandle)) {
            ServePass(window.input, mathManager, detailLevel);
            WaitMessage();
            continue;
        }
        ClearFrame();
        ServePass(window.input, mathManager, detailLevel);
        if (!Draw(window.input, mathManager, deviceContext)) WaitForRestOfFrame(passStart);
    }
}
