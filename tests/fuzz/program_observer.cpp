#include "program_observer.h"

#include "fuzz_finding.h"

#include <windows.h>
#include <windowsx.h>

#include <cmath>

#include "app/frame_loop.h"
#include "curves/math_manager.h"
#include "headless/headless_script.h"
#include "resources/resource_ids.h"
#include "window/ondrel_window.h"

namespace {

constexpr float kClientWidth = static_cast<float>(kClientAreaSize.width);
constexpr float kClientHeight = static_cast<float>(kClientAreaSize.height);

struct Observation {
    ScriptPlan plan;
    OndrelWindow* window = nullptr;
    const Math_Manager* model = nullptr;
    int passes = 0;
    // What the messages given to the window so far must have left: every
    // click a point up to the limit, every clear none.
    std::size_t controlPoints = 0;
    AskedListings asked;
};

Observation observed;

void CheckFinite(const PointList& points, const char* list) {
    for (const Point2& point : points)
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            Finding("%s holds (%g, %g) after pass %d", list, static_cast<double>(point.x), static_cast<double>(point.y),
                    observed.passes);
}

// A message that the window is about to be given, as its procedure reads it.
void Expect(const MSG& message) {
    switch (message.message) {
    case WM_LBUTTONDOWN: {
        // Outside the client area (under a right drag's capture) a press adds no point.
        const int x = GET_X_LPARAM(message.lParam);
        const int y = GET_Y_LPARAM(message.lParam);
        const bool inClientArea = x >= 0 && x < kClientAreaSize.width && y >= 0 && y < kClientAreaSize.height;
        if (inClientArea && observed.controlPoints < MAX_CONTROL_POINTS) ++observed.controlPoints;
        break;
    }
    case WM_KEYDOWN:
        if (message.wParam == 'C') observed.controlPoints = 0;
        if (message.wParam == 'P') ++observed.asked.controlPointLines;
        if (message.wParam == 'D') ++observed.asked.displayPointListings;
        break;
    case WM_COMMAND:
        if (LOWORD(message.wParam) == ID_FILE_CLEAR) observed.controlPoints = 0;
        break;
    default: break;
    }
}

void CheckModel(const Math_Manager& model) {
    // Each request of a pass is served in that pass, however many came.
    if (model.controlPoints.size() != observed.controlPoints)
        Finding("%zu control points after pass %d, where the clicks and clears give %zu", model.controlPoints.size(),
                observed.passes, observed.controlPoints);
    for (const Point2& point : model.controlPoints)
        if (!(point.x >= 0.0f && point.x <= kClientWidth && point.y >= 0.0f && point.y <= kClientHeight))
            Finding("control point (%g, %g) outside the client area after pass %d", static_cast<double>(point.x),
                    static_cast<double>(point.y), observed.passes);
    CheckFinite(model.displayPoints, "the curve");
    for (const PointList& shell : model.shells) CheckFinite(shell, "a shell");
    if (!(model.t >= 0.0f && model.t <= 1.0f))
        Finding("the model's t is %g after pass %d", static_cast<double>(model.t), observed.passes);
}

// Right after a recompute, only NLI with shells on leaves shells: one per
// level, each one point shorter than the one before.
void CheckRecomputed(const Math_Manager& model, CurveAlgorithm algorithm) {
    const std::size_t n = model.controlPoints.size();
    const bool withShells = algorithm == CurveAlgorithm::NLI && model.showShells && n >= 3;
    if (!withShells && !model.shells.empty())
        Finding("%zu shells after a recompute with algorithm %d, shells %s, %zu points", model.shells.size(),
                static_cast<int>(algorithm), model.showShells ? "on" : "off", n);
    if (withShells) {
        if (model.shells.size() != n - 1) Finding("%zu shells of %zu control points", model.shells.size(), n);
        for (std::size_t i = 0; i < model.shells.size(); ++i)
            if (model.shells[i].size() != n - 1 - i)
                Finding("shell %zu holds %zu points of %zu", i, model.shells[i].size(), n);
    }
    if (n < 3 && !model.displayPoints.empty())
        Finding("a curve of %zu points from %zu control points", model.displayPoints.size(), n);
}

}  // namespace

void ObserveRun(const ScriptPlan& plan) { observed = Observation{plan, nullptr, nullptr, 0, 0, AskedListings{}}; }

AskedListings ListingsAsked() { return observed.asked; }

// The wrapped symbols are named as the linker sees them (see CMakeLists.txt).
extern "C" {

void __real__Z12RunFrameLoopR12OndrelWindowR12Math_ManagerP5HDC__(OndrelWindow&, Math_Manager&, HDC);
void __wrap__Z12RunFrameLoopR12OndrelWindowR12Math_ManagerP5HDC__(OndrelWindow& window, Math_Manager& model,
                                                                  HDC deviceContext) {
    observed.window = &window;
    observed.model = &model;
    __real__Z12RunFrameLoopR12OndrelWindowR12Math_ManagerP5HDC__(window, model, deviceContext);
}

void __real__ZN12Math_Manager9RecomputeE14CurveAlgorithmi(Math_Manager*, CurveAlgorithm, int);
void __wrap__ZN12Math_Manager9RecomputeE14CurveAlgorithmi(Math_Manager* model, CurveAlgorithm algorithm, int detail) {
    if (detail < kMinCurveDetail || detail > kMaxCurveDetail)
        Finding("Recompute at detail %d in pass %d", detail, observed.passes + 1);
    __real__ZN12Math_Manager9RecomputeE14CurveAlgorithmi(model, algorithm, detail);
    CheckRecomputed(*model, algorithm);
}

BOOL WINAPI __real_PeekMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WINAPI __wrap_PeekMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    const BOOL got = __real_PeekMessageA(message, hwnd, filterMin, filterMax, removeFlags);
    // A message of a window already gone is dispatched to no procedure.
    if (got && (removeFlags & PM_REMOVE) != 0 && observed.window != nullptr &&
        message->hwnd == observed.window->windowHandle && IsWindow(message->hwnd))
        Expect(*message);
    return got;
}

BOOL WINAPI __real_SwapBuffers(HDC deviceContext);
BOOL WINAPI __wrap_SwapBuffers(HDC deviceContext) {
    // Script pass k is delivered in the pass after the k-th presented frame
    // (pass 0 in the first), so this pass has seen passes 0..presented.
    const int delivered = winlayer::headless::PresentedFrameCount();
    ++observed.passes;
    if (observed.window == nullptr || observed.model == nullptr) Finding("a frame presented outside the frame loop");
    const bool alive = IsWindow(observed.window->windowHandle) != FALSE;
    // The last pass swaps on the closed window: the call only fails after
    // waiting for the next 60 Hz frame, which would cost every run a frame.
    const BOOL presented = alive ? __real_SwapBuffers(deviceContext) : FALSE;
    if (!alive && observed.plan.firstClosingPass > delivered)
        Finding("the window went in pass %d, before any input that closes it", observed.passes);
    if (alive && delivered >= observed.plan.lastPass)
        Finding("the window is still open in pass %d, after the close box", observed.passes);
    if (observed.passes > 2 * (observed.plan.lastPass + 1))
        Finding("%d passes for a script of %d", observed.passes, observed.plan.lastPass + 1);
    const InputState& input = observed.window->input;
    if (!(input.t >= 0.0f && input.t <= 1.0f))
        Finding("the window's t is %g after pass %d", static_cast<double>(input.t), observed.passes);
    if (observed.model->t != input.t)
        Finding("the model's t %g is not the window's %g after pass %d", static_cast<double>(observed.model->t),
                static_cast<double>(input.t), observed.passes);
    CheckModel(*observed.model);
    return presented;
}

}  // extern "C"
