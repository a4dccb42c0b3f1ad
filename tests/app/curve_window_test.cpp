// The curve window on its own: messages sent to the real window (through the
// headless backend) and what they leave in its InputState and its menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "headless/headless_script.h"
#include "resources/resource_ids.h"
#include "window/ondrel_window.h"

namespace {

// These words are what the expected strings in the tables below are spelled with, so a change to
// one has to be made in both places. With no default case, a compiler can warn about an enumerator
// left out.
const char* KindName(InputRequestKind kind) {
    switch (kind) {
    case InputRequestKind::addPointRequest: return "AddPoint";
    case InputRequestKind::detailUpRequest: return "DetailUp";
    case InputRequestKind::detailDownRequest: return "DetailDown";
    case InputRequestKind::recomputeRequest: return "Recompute";
    case InputRequestKind::printControlPointsRequest: return "PrintControlPoints";
    case InputRequestKind::printDisplayPointsRequest: return "PrintDisplayPoints";
    case InputRequestKind::clearRequest: return "Clear";
    case InputRequestKind::dragToRequest: return "DragTo";
    }
    return "?";
}

const char* AlgorithmName(CurveAlgorithm algorithm) {
    switch (algorithm) {
    case NLI: return "NLI";
    case BBForm: return "BBForm";
    case MidpointSubdivision: return "Midpoint";
    }
    return "?";
}

// The requests recorded, in order (with the position where it matters and the
// algorithm of a recompute), then the switches that are set.
std::string Recorded(const InputState& input) {
    std::string names;
    // Puts a space before every name but the first, so an input with nothing recorded gives an
    // empty string.
    const auto add = [&](const std::string& name) { names += names.empty() ? name : " " + name; };
    for (const InputRequest& request : input.requests) {
        std::string name = KindName(request.kind);
        if (request.kind == InputRequestKind::addPointRequest || request.kind == InputRequestKind::dragToRequest) {
            // The cast to int drops the fraction: 123.0f becomes "123", where to_string of the
            // float would give "123.000000".
            name += "(" + std::to_string(static_cast<int>(request.position.x)) + "," +
                    std::to_string(static_cast<int>(request.position.y)) + ")";
        }
        // This is the algorithm stored in the request, which need not be the one input.algorithm
        // holds by the time the text is made.
        if (request.kind == InputRequestKind::recomputeRequest)
            name += std::string("(") + AlgorithmName(request.algorithm) + ")";
        add(name);
    }
    // The switches come in this fixed order whatever order they were set in, and the expected
    // strings follow it.
    if (input.dragging) add("dragging");
    if (input.trackCursor) add("trackCursor");
    if (input.dragUnfollowed) add("dragUnfollowed");
    if (input.displayShells) add("displayShells");
    return names;
}

// Packs two 16-bit halves as Windows does: x low and y high for mouse messages, repeat count low
// and key data high for key messages.
LPARAM Halves(unsigned low, unsigned high) { return static_cast<LPARAM>(MAKELPARAM(low, high)); }

// The delta travels as a signed number in the high word, so -120 is sent as 0xFF88. The low word,
// the buttons and keys held, stays 0.
WPARAM WheelDelta(short delta) { return MAKEWPARAM(0, static_cast<WORD>(delta)); }

// The curve window, with a record of the messages that reach its WindowProc.
class RecordedCurveWindow : public OndrelWindow {
public:
    using OndrelWindow::OndrelWindow;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded before the message is passed on, so one that the handling itself sends comes
        // after the message that caused it.
        seen.push_back(message);
        return OndrelWindow::WindowProc(message, wParam, lParam);
    }

    std::vector<UINT> seen;
};

// Gives each test a window of its own with the constructor's choices (NLI, t 0.5, shells
// displayed) and an empty request list. The expected strings below start from that state.
class CurveWindowTest : public testing::Test {
protected:
    void SetUp() override {
        winlayer::headless::Activate();
        window = std::make_unique<RecordedCurveWindow>(WindowSize{645, 532}, std::string("Curve window test"));
        // Text still buffered from before must be out of the way, or it could be counted among the
        // lines Setup prints.
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        window->Setup();
        std::fflush(stdout);
        setupOutput = testing::internal::GetCapturedStdout();
        // A failure here skips the test's body but not TearDown, which therefore has to cope with
        // a null window handle.
        ASSERT_NE(window->windowHandle, nullptr);
        // A start with no request recorded, so that each test sees only its own.
        window->input.requests.clear();
    }

    void TearDown() override {
        // Some tests have destroyed the window by now, and a failed Setup leaves none.
        if (IsWindow(window->windowHandle)) {
            DestroyWindow(window->windowHandle);
        }
        // Messages still queued are handled while the object they may be routed to exists.
        PumpMessages();
        window.reset();
    }

    // SendMessage to a window of the same thread calls its procedure directly and returns when it
    // is done, so a test can check the state on the next line without pumping messages.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(window->windowHandle, message, wParam, lParam);
    }

    // The index is the position in the menu bar: 0 File, 1 Algorithm, 2 Shells Toggle.
    HMENU DropDown(int barIndex) { return GetSubMenu(GetMenu(window->windowHandle), barIndex); }

    // Sends the message Windows sends just before a drop-down appears, which is the window's
    // occasion to bring its marks up to date, and then reads the item's flags. The command must
    // belong to that drop-down: for an unknown one GetMenuState returns a value with all bits set,
    // which would match any mask.
    UINT OpenAndReadState(int barIndex, UINT commandId) {
        const HMENU menu = DropDown(barIndex);
        Send(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), barIndex);
        return GetMenuState(menu, commandId, MF_BYCOMMAND);
    }

    std::unique_ptr<RecordedCurveWindow> window;
    std::string setupOutput;
};

TEST_F(CurveWindowTest, SetupPrintsItsLinesAndGivesA640By480ClientArea) {
    EXPECT_EQ(setupOutput, "Setting Up Window...\nShowing Window...\n\n");
    RECT client = {};
    ASSERT_TRUE(GetClientRect(window->windowHandle, &client));
    // The 645 x 532 asked for is the outer size, so frame, caption and menu bar take 5 pixels of
    // the width and 52 of the height.
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
}

TEST_F(CurveWindowTest, ConstructionGivesTheInitialState) {
    // A second object is needed because the fixture has already cleared its window's requests.
    // Without Setup this one has no window, hence the null handle, and its PrintDisplayPoints
    // request comes from construction alone.
    const OndrelWindow fresh(WindowSize{645, 532}, std::string("fresh"));
    const InputState& input = fresh.input;
    EXPECT_EQ(Recorded(input), "PrintDisplayPoints displayShells");
    EXPECT_EQ(input.cursorX, 0.0f);
    EXPECT_EQ(input.cursorY, 0.0f);
    EXPECT_EQ(input.algorithm, NLI);
    EXPECT_EQ(input.t, 0.5f);
    EXPECT_EQ(input.tStep, 0.02f);
    EXPECT_EQ(fresh.style, static_cast<DWORD>(WS_SYSMENU));
    // Written as numbers, not as the macros of resource_ids.h, so that a changed identifier shows
    // up here.
    EXPECT_EQ(fresh.menuId, 101);
    EXPECT_EQ(fresh.iconId, 103);
    EXPECT_EQ(fresh.width, 645);
    EXPECT_EQ(fresh.height, 532);
    EXPECT_EQ(fresh.title, "fresh");
    EXPECT_EQ(fresh.windowHandle, nullptr);
}

// A key message and the complete Recorded text it must leave. "displayShells" stands in every row
// because that switch is set from the start.
struct KeyCase {
    const char* name;
    UINT message;
    WPARAM key;
    const char* flags;
};

// GoogleTest finds this overload through the type's namespace and prints the name, not the bytes
// of the struct, when a case fails.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class CurveWindowKeys : public CurveWindowTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(CurveWindowKeys, SetOnlyTheirFlag) {
    // The lParam is the same for all rows, so the differences between them come from the message
    // and the key in wParam.
    Send(GetParam().message, GetParam().key, Halves(1, 0x1E));
    EXPECT_EQ(Recorded(window->input), GetParam().flags);
}

// The last three rows must record nothing: a key without a meaning, a release, and a key pressed
// with Alt, which arrives as WM_SYSKEYDOWN. The names become parts of test names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, CurveWindowKeys,
                         testing::Values(KeyCase{"A", WM_KEYDOWN, 'A', "DetailDown displayShells"},
                                         KeyCase{"C", WM_KEYDOWN, 'C', "Clear displayShells"},
                                         KeyCase{"D", WM_KEYDOWN, 'D', "PrintDisplayPoints displayShells"},
                                         KeyCase{"P", WM_KEYDOWN, 'P', "PrintControlPoints displayShells"},
                                         KeyCase{"Q", WM_KEYDOWN, 'Q', "DetailUp displayShells"},
                                         KeyCase{"OtherKey", WM_KEYDOWN, 'B', "displayShells"},
                                         KeyCase{"KeyRelease", WM_KEYUP, 'Q', "displayShells"},
                                         KeyCase{"WithAlt", WM_SYSKEYDOWN, 'Q', "displayShells"}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A command, the algorithm that must be chosen after it and the complete Recorded text.
struct CommandCase {
    const char* name;
    WPARAM wParam;
    CurveAlgorithm algorithm;
    const char* flags;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class CurveWindowCommands : public CurveWindowTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CurveWindowCommands, ChangeTheChoiceAndRaiseTheirRequest) {
    Send(WM_COMMAND, GetParam().wParam, 0);
    EXPECT_EQ(window->input.algorithm, GetParam().algorithm);
    EXPECT_EQ(Recorded(window->input), GetParam().flags);
}

// Commands that choose no algorithm leave the initial NLI in place. DisplayShells switches the
// shells off, which is why its text lacks "displayShells". 40006 is not among the identifiers of
// resource_ids.h, so it must change nothing and request nothing.
INSTANTIATE_TEST_SUITE_P(Commands, CurveWindowCommands,
                         testing::Values(CommandCase{"Nli", ID_ALGORITHM_NLI, NLI, "Recompute(NLI) displayShells"},
                                         CommandCase{"BBForm", ID_ALGORITHM_BBFORM, BBForm,
                                                     "Recompute(BBForm) displayShells"},
                                         CommandCase{"Midpoint", ID_ALGORITHM_MIDPOINT, MidpointSubdivision,
                                                     "Recompute(Midpoint) displayShells"},
                                         CommandCase{"Clear", ID_FILE_CLEAR, NLI, "Clear displayShells"},
                                         CommandCase{"DisplayShells", ID_SHELLS_DISPLAY, NLI, "Recompute(NLI)"},
                                         // Only the low word names the command.
                                         CommandCase{"HighWordIgnored", MAKEWPARAM(ID_ALGORITHM_BBFORM, 1), BBForm,
                                                     "Recompute(BBForm) displayShells"},
                                         CommandCase{"Unknown", 40006, NLI, "displayShells"}),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(CurveWindowTest, ExitClosesTheWindowOnALaterDispatch) {
    Send(WM_COMMAND, ID_FILE_EXIT, 0);
    // The command has been handled, yet the window must still exist: closing waits in the queue
    // until the messages are pumped.
    EXPECT_TRUE(IsWindow(window->windowHandle));
    PumpMessages();
    EXPECT_FALSE(IsWindow(window->windowHandle));
}

TEST_F(CurveWindowTest, DestroyPostsTheQuitMessage) {
    DestroyWindow(window->windowHandle);
    MSG message = {};
    bool quit = false;
    // The messages are taken out but not dispatched, and the quit message is removed with them, so
    // it is not left in the queue for a later test. Once seen it stays noted, whatever follows;
    // its wParam is the exit code, 0.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        quit = quit || (message.message == WM_QUIT && message.wParam == 0);
    }
    EXPECT_TRUE(quit);
}

struct WheelCase {
    const char* name;
    int downFirst;  // messages with a negative delta, then
    int up;         // messages with a positive delta
    short delta;    // magnitude of each delta
    float t;
};

void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }

class CurveWindowWheel : public CurveWindowTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(CurveWindowWheel, StepsTOnFloatsWithinZeroAndOne) {
    for (int i = 0; i < GetParam().downFirst; ++i) {
        // The minus sign promotes the short to int, so the result is cast back for WheelDelta.
        Send(WM_MOUSEWHEEL, WheelDelta(static_cast<short>(-GetParam().delta)), Halves(300, 200));
    }
    for (int i = 0; i < GetParam().up; ++i) {
        Send(WM_MOUSEWHEEL, WheelDelta(GetParam().delta), Halves(300, 200));
    }
    EXPECT_EQ(window->input.t, GetParam().t);
}

INSTANTIATE_TEST_SUITE_P(Wheel, CurveWindowWheel,
                         testing::Values(WheelCase{"TwentyFiveUpFallShortOfOne", 0, 25, 120, 0.9999995f},
                                         WheelCase{"TwentySixUpReachOne", 0, 26, 120, 1.0f},
                                         WheelCase{"StaysAtOne", 0, 40, 120, 1.0f},
                                         WheelCase{"TwentyFiveDownReachZero", 25, 0, 120, 0.0f},
                                         WheelCase{"StaysAtZero", 40, 0, 120, 0.0f},
                                         WheelCase{"FiftyOneUpFromZeroReachOne", 25, 51, 120, 1.0f},
                                         WheelCase{"TwoNotchesMoveOneStep", 0, 25, 240, 0.9999995f}),
                         [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

TEST_F(CurveWindowTest, EveryWheelMessageRaisesARecompute) {
    for (short delta : {120, -120, 0}) {
        // Requests pile up until someone serves them, so each pass starts with an empty list.
        window->input.requests.clear();
        const float before = window->input.t;
        Send(WM_MOUSEWHEEL, WheelDelta(delta), Halves(300, 200));
        EXPECT_EQ(Recorded(window->input), "Recompute(NLI) displayShells") << "delta " << delta;
        // t must change exactly when the delta is not 0. It moves from 0.5 to about 0.52 and back,
        // far from both limits, so no step is hidden by the clamping. A delta of 0 still asks for
        // a recompute.
        EXPECT_EQ(window->input.t == before, delta == 0) << "delta " << delta;
    }
}

TEST_F(CurveWindowTest, LeftClickRecordsItsPositionAndLeavesT) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Halves(123, 456));
    EXPECT_EQ(window->input.cursorX, 123.0f);
    EXPECT_EQ(window->input.cursorY, 456.0f);
    EXPECT_EQ(window->input.t, 0.5f);
    // The order matters to whoever serves the list: the point is added before the curve is
    // recomputed.
    EXPECT_EQ(Recorded(window->input), "AddPoint(123,456) Recompute(NLI) displayShells");
}

// While the right button is held every message moves the cursor to the
// unsigned halves of its lParam, whatever the message carries there.
// While the right button is held only mouse messages of the client area move
// the cursor; positions the capture reports outside the client area (signed
// halves) are brought to its edge.
TEST_F(CurveWindowTest, TrackingTakesTheCursorFromMouseMessagesOnly) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Halves(40, 50));
    // The press makes no request of its own; it sets the three drag switches, which the frame loop
    // or the release deals with later.
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Halves(300, 200));
    EXPECT_EQ(Recorded(window->input),
              "AddPoint(40,50) Recompute(NLI) dragging trackCursor dragUnfollowed displayShells");
    EXPECT_EQ(window->input.cursorX, 300.0f) << "the drag starts at the press, not at the last click";
    EXPECT_EQ(window->input.cursorY, 200.0f);
    EXPECT_EQ(GetCapture(), window->windowHandle);
    EXPECT_TRUE(winlayer::headless::PointerCaptured());

    // The rows build on each other: after the first move, the messages that carry no client
    // position must leave (310, 220) alone. The halves are signed, so -12 and -30, sent as 65524
    // and 65506, go to the edge at 0; read as unsigned they would end at 639 and 479. The last row
    // shows that the release has ended the tracking.
    const struct {
        UINT message;
        LPARAM lParam;
        float x, y;
    } steps[] = {
        {WM_MOUSEMOVE, Halves(310, 220), 310.0f, 220.0f},
        {WM_KEYDOWN, Halves(1, 0x19), 310.0f, 220.0f},      // repeat count, scan code of P
        {WM_KEYUP, Halves(1, 0xC019), 310.0f, 220.0f},      // with the transition bits
        {WM_MOUSEWHEEL, Halves(900, 700), 310.0f, 220.0f},  // a position on the screen
        {WM_PAINT, 0, 310.0f, 220.0f},
        {WM_NULL, Halves(0xFFFF, 0xFFFF), 310.0f, 220.0f},
        {WM_MOUSEMOVE, Halves(static_cast<WORD>(-12), static_cast<WORD>(-30)), 0.0f, 0.0f},  // over the menu bar
        {WM_MOUSEMOVE, Halves(700, 600), 639.0f, 479.0f},
        {WM_MOUSEMOVE, Halves(639, 479), 639.0f, 479.0f},
        {WM_MOUSEMOVE, Halves(static_cast<WORD>(-1), 240), 0.0f, 240.0f},
        {WM_RBUTTONUP, Halves(320, 230), 320.0f, 230.0f},  // still tracking when it arrives
        {WM_MOUSEMOVE, Halves(400, 400), 320.0f, 230.0f},  // no longer
    };
    for (const auto& step : steps) {
        // With wParam 0 the wheel message has a delta of 0, which leaves t alone but still adds
        // the second Recompute(NLI) expected after the loop. The DragTo comes from the release.
        Send(step.message, 0, step.lParam);
        EXPECT_EQ(window->input.cursorX, step.x) << "message " << step.message;
        EXPECT_EQ(window->input.cursorY, step.y) << "message " << step.message;
    }
    // The drag's moves were never served: its end is where the point goes.
    EXPECT_EQ(Recorded(window->input), "AddPoint(40,50) Recompute(NLI) Recompute(NLI) DragTo(320,230) displayShells");
    EXPECT_EQ(GetCapture(), nullptr) << "the release lets the capture go";
    EXPECT_FALSE(winlayer::headless::PointerCaptured());
}

// However the capture ends, the drag ends with it: a release elsewhere is
// never missed, and nothing follows the pointer with no button held.
TEST_F(CurveWindowTest, LosingTheCaptureEndsTheDrag) {
    // A second window of this thread is needed, as SetCapture on it takes the capture from the
    // curve window.
    WNDCLASSEXA otherClass = {};
    otherClass.cbSize = sizeof otherClass;
    otherClass.lpfnWndProc = DefWindowProcA;
    otherClass.hInstance = GetModuleHandleA(nullptr);
    otherClass.lpszClassName = "Other window";
    RegisterClassExA(&otherClass);
    const HWND other = CreateWindowExA(0, "Other window", "other", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    const struct {
        const char* how;
        void (*end)(HWND other);
    } endings[] = {
        {"released", [](HWND) { ReleaseCapture(); }},
        {"taken by another window", [](HWND taker) { SetCapture(taker); }},
    };
    for (const auto& ending : endings) {
        // The second pass must not see the DragTo of the first.
        window->input.requests.clear();
        Send(WM_RBUTTONDOWN, MK_RBUTTON, Halves(300, 200));
        Send(WM_MOUSEMOVE, MK_RBUTTON, Halves(310, 220));
        // Windows sends WM_CAPTURECHANGED during this call, so the drag is over when it returns
        // and no pumping is needed.
        ending.end(other);
        // The point still goes to where the pointer was last seen.
        EXPECT_EQ(Recorded(window->input), "DragTo(310,220) displayShells") << ending.how;
        // A move after the end must not be followed: the cursor stays at 310, not 100.
        Send(WM_MOUSEMOVE, 0, Halves(100, 100));
        EXPECT_EQ(window->input.cursorX, 310.0f) << ending.how;
        // After the second ending the other window holds the capture; it is let go before that
        // window is destroyed.
        ReleaseCapture();
    }
    DestroyWindow(other);
}

// A left press outside the client area reaches the window only while the
// drag holds the capture: the drag's cursor goes to the edge, and no point
// is added anywhere.
TEST_F(CurveWindowTest, ALeftPressOutsideTheClientAreaAddsNoPoint) {
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Halves(300, 200));
    window->input.dragUnfollowed = false;  // as the frame loop leaves it after following the press
    // Both coordinates are outside, x to the left and y below, so the cursor is brought to (0,
    // 479). dragUnfollowed, cleared just above, must be set again because the drag's cursor has
    // moved.
    Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Halves(static_cast<WORD>(-20), 700));
    EXPECT_EQ(window->input.cursorX, 0.0f);
    EXPECT_EQ(window->input.cursorY, 479.0f);
    EXPECT_EQ(Recorded(window->input), "dragging trackCursor dragUnfollowed displayShells");
    // The client area's rows run from 0 to 479, so y 480 is the first one outside and adds
    // nothing, while (639, 479) below does.
    Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Halves(639, 480));
    EXPECT_EQ(Recorded(window->input), "dragging trackCursor dragUnfollowed displayShells") << "just below the edge";
    Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Halves(639, 479));
    EXPECT_EQ(Recorded(window->input),
              "AddPoint(639,479) Recompute(NLI) dragging trackCursor dragUnfollowed displayShells")
        << "the last pixel inside";
}

// A handled message goes on to the default handling too: the right-button
// release lets the capture go and brings the context-menu message, which
// arrives after tracking has stopped and so leaves the cursor where the
// release put it.
TEST_F(CurveWindowTest, HandledMessagesGoOnToTheDefaultHandling) {
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Halves(300, 200));
    // Drops what creation and the press recorded, so that the list starts with the release.
    window->seen.clear();
    Send(WM_RBUTTONUP, 0, Halves(310, 220));
    // The order follows from the nesting: the release is recorded first, and the other two are
    // sent while it is being handled. If the window kept the release to itself, WM_CONTEXTMENU
    // would be missing.
    EXPECT_EQ(window->seen, (std::vector<UINT>{WM_RBUTTONUP, WM_CAPTURECHANGED, WM_CONTEXTMENU}));
    EXPECT_EQ(window->input.cursorX, 310.0f);
    EXPECT_EQ(window->input.cursorY, 220.0f);
}

TEST_F(CurveWindowTest, MenuResourceStartsWithNliChecked) {
    // Read without sending WM_INITMENUPOPUP, so these are the marks of the resource itself. The
    // shells item is unmarked here although the displayShells switch is set.
    EXPECT_EQ(GetMenuState(DropDown(1), ID_ALGORITHM_NLI, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(DropDown(2), ID_SHELLS_DISPLAY, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(CurveWindowTest, OpeningAMenuShowsTheChoices) {
    const UINT checked = MF_CHECKED;
    // Both bits are in the mask, so an item counts as grayed here only when it has the two
    // together.
    const UINT grayed = MF_GRAYED | MF_DISABLED;

    // displayShells starts set although the resource has no mark on the item.
    EXPECT_EQ(OpenAndReadState(2, ID_SHELLS_DISPLAY) & (checked | grayed), checked);

    Send(WM_COMMAND, ID_ALGORITHM_BBFORM, 0);
    // This opens the Algorithm menu once; the two reads after it look at the marks that same
    // opening left.
    EXPECT_EQ(OpenAndReadState(1, ID_ALGORITHM_NLI) & checked, 0u);
    EXPECT_EQ(GetMenuState(DropDown(1), ID_ALGORITHM_BBFORM, MF_BYCOMMAND) & checked, checked);
    EXPECT_EQ(GetMenuState(DropDown(1), ID_ALGORITHM_MIDPOINT, MF_BYCOMMAND) & checked, 0u);
    // Under BB-Form the shells item is grayed but keeps its mark: the choice is remembered while
    // it cannot be used.
    EXPECT_EQ(OpenAndReadState(2, ID_SHELLS_DISPLAY) & (checked | grayed), checked | grayed);

    // The command is served while its item is grayed.
    window->input.requests.clear();
    // The switch goes off, so "displayShells" disappears from the text, and the recompute carries
    // the algorithm in force, BB-Form.
    Send(WM_COMMAND, ID_SHELLS_DISPLAY, 0);
    EXPECT_EQ(Recorded(window->input), "Recompute(BBForm)");
    EXPECT_EQ(OpenAndReadState(2, ID_SHELLS_DISPLAY) & (checked | grayed), grayed);

    Send(WM_COMMAND, ID_ALGORITHM_MIDPOINT, 0);
    EXPECT_EQ(OpenAndReadState(1, ID_ALGORITHM_MIDPOINT) & checked, checked);
    EXPECT_EQ(GetMenuState(DropDown(1), ID_ALGORITHM_BBFORM, MF_BYCOMMAND) & checked, 0u);

    // Back under NLI the item is available again, but it stays unmarked because the switch was
    // turned off while it was grayed.
    Send(WM_COMMAND, ID_ALGORITHM_NLI, 0);
    EXPECT_EQ(OpenAndReadState(2, ID_SHELLS_DISPLAY) & (checked | grayed), 0u);
    EXPECT_EQ(OpenAndReadState(1, ID_ALGORITHM_NLI) & checked, checked);
}

// A window base that records which messages reach the object.
class RecordingWindow : public CWindow {
public:
    using CWindow::CWindow;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(message);
        if (message == WM_CREATE) {
            // WM_CREATE arrives before CreateWindowEx has returned, so a handle seen here cannot
            // have come from its return value; the routing must have stored it first.
            handleAtCreate = windowHandle;
        }
        return CWindow::WindowProc(message, wParam, lParam);
    }

    std::vector<UINT> seen;
    HWND handleAtCreate = nullptr;
};

TEST(WindowBase, RoutesFromCreationOnAndUnregistersItsClass) {
    winlayer::headless::Activate();
    // The title is also the name of the window class, which the last check relies on.
    const std::string title = "Window base test";
    auto window = std::make_unique<RecordingWindow>(WindowSize{645, 532}, title);
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    window->Setup();
    testing::internal::GetCapturedStdout();

    ASSERT_NE(window->windowHandle, nullptr);
    // An assertion rather than an expectation, because front() on an empty vector is undefined.
    ASSERT_FALSE(window->seen.empty());
    EXPECT_EQ(window->seen.front(), static_cast<UINT>(WM_CREATE)) << "messages before WM_CREATE reach no object";
    EXPECT_EQ(window->handleAtCreate, window->windowHandle);
    // The window's user data holds the object's address, a link from the handle back to the
    // object.
    EXPECT_EQ(GetWindowLongPtrA(window->windowHandle, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(window.get()));

    // Copied now because the object is gone when the last check needs it.
    const HINSTANCE instance = window->instanceHandle;
    // A class cannot be unregistered while one of its windows exists, so the window goes before
    // the object whose destructor gives the class back.
    DestroyWindow(window->windowHandle);
    PumpMessages();
    window.reset();
    // UnregisterClass succeeds for a class that is still registered, so a false result here means
    // that the destructor had already removed it.
    EXPECT_FALSE(UnregisterClassA(title.c_str(), instance)) << "the destructor gave the class back";
}

}  // namespace
