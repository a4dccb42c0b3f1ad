// Window classes and windows: creation, showing, destruction, their data,
// the frame metrics, and what bad handles and names get.
#include "layer_fixture.h"

#include "core/frame_metrics.h"
#include "window/window_geometry.h"

#include <climits>

namespace layer_test {
namespace {

// The layer's default size and non-client metrics are the curve window's.
static_assert(kOuterWidth == kCurveWindowSize.width && kOuterHeight == kCurveWindowSize.height);
// Windows created with the default size must get the 640 x 480 client area that the tests below
// expect.
static_assert(winlayer::kDefaultWidth == kCurveWindowSize.width && winlayer::kDefaultHeight == kCurveWindowSize.height);
// The shadow is added once, on the right, and the frame twice: 640 + 2 * 2 + 1 = 645. In height
// the caption and the menu bar come on top: 480 + 2 * 2 + 1 + 25 + 22 = 532.
static_assert(kClientAreaSize.width + 2 * winlayer::kFrameWidth + winlayer::kShadowWidth == kCurveWindowSize.width);
static_assert(kClientAreaSize.height + 2 * winlayer::kFrameWidth + winlayer::kShadowWidth + winlayer::kCaptionHeight +
                  winlayer::kNonClientMenuBarHeight ==
              kCurveWindowSize.height);

// CreateWindowExA of an overlapped window.
const std::vector<Expected> kCreate = {
    {WM_GETMINMAXINFO, kSent},
    {WM_NCCREATE, kSent},
    {WM_NCCALCSIZE, kSent | kWParam, FALSE},
    {WM_CREATE, kSent},
};

// The first ShowWindow(SW_SHOWNORMAL) of a hidden window; the client area is at (2, 49) on the screen.
const std::vector<Expected> kFirstShow = {
    {WM_SHOWWINDOW, kSent | kWParam | kLParam, TRUE, 0},
    {WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
    {WM_SETFOCUS, kSent},
    {WM_SIZE, kSent | kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(640, 480)},
    {WM_MOVE, kSent | kLParam, 0, MAKELPARAM(kClientLeftInWindow, kClientTopInWindow)},
};

// The queue after the first show: the window is painted, its background erased inside BeginPaint.
const std::vector<Expected> kFirstPaint = {
    {WM_PAINT, kPosted},
    {WM_ERASEBKGND, kSent},
};

// DestroyWindow of the window that has the focus.
const std::vector<Expected> kDestroy = {
    {WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
    {WM_KILLFOCUS, kSent},
    {WM_DESTROY, kSent},
    {WM_NCDESTROY, kSent},
};

using WindowTest = LayerTest;

// One window goes through its whole life here, and the log is cleared before a step so that each
// comparison sees that step's messages alone. The order of the steps matters: the first show
// differs from the second, and the destruction sequence expects a window that has the focus.
TEST_F(WindowTest, CreateShowPaintDestroySendWhatWin32Sends) {
    int creationParam = 0;
    const HWND hwnd = Create(&creationParam);
    ASSERT_NE(hwnd, nullptr);
    ExpectSequence(log->seen(), kCreate, "CreateWindowExA");
    // The creation pointer arrives twice, once with WM_NCCREATE and once with WM_CREATE, and must
    // be the same both times.
    EXPECT_EQ(log->createParams, (std::vector<LPVOID>{&creationParam, &creationParam}));
    EXPECT_FALSE(IsWindowVisible(hwnd));

    log->Clear();
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNORMAL));  // it was hidden
    ExpectSequence(log->seen(), kFirstShow, "first ShowWindow");

    log->Clear();
    // Showing the window only makes a paint due. WM_PAINT comes out of the queue, so it is seen
    // after pumping and not among the messages of ShowWindow.
    log->PumpAll();
    ExpectSequence(log->seen(), kFirstPaint, "queue after showing");

    log->Clear();
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWNORMAL));  // already visible: nothing more
    log->PumpAll();
    // The queue was pumped as well, so the empty sequence also proves that showing a visible
    // window causes no new paint.
    ExpectSequence(log->seen(), {}, "second ShowWindow");

    EXPECT_TRUE(DestroyWindow(hwnd));
    ExpectSequence(log->seen(), kDestroy, "DestroyWindow");
    EXPECT_FALSE(IsWindow(hwnd));
    // The handle went stale with the first call, so destroying it again must fail and not send the
    // sequence twice.
    EXPECT_FALSE(DestroyWindow(hwnd));
}

// A window procedure can veto its window at two points, and how much is undone depends on how far
// creation got. After a refused WM_NCCREATE only WM_NCDESTROY follows; after a refused WM_CREATE
// the window gets WM_DESTROY and then WM_NCDESTROY.
TEST_F(WindowTest, CreationFailsWhenTheProcedureRefusesIt) {
    struct Case {
        const char* name;
        UINT refused;
        LRESULT answer;
        std::vector<Expected> sequence;
    };
    const Case cases[] = {
        {"WM_NCCREATE answers FALSE",
         WM_NCCREATE,
         FALSE,
         {{WM_GETMINMAXINFO, kSent}, {WM_NCCREATE, kSent}, {WM_NCDESTROY, kSent}}},
        {"WM_CREATE answers -1",
         WM_CREATE,
         -1,
         {{WM_GETMINMAXINFO, kSent},
          {WM_NCCREATE, kSent},
          {WM_NCCALCSIZE, kSent},
          {WM_CREATE, kSent},
          {WM_DESTROY, kSent},
          {WM_NCDESTROY, kSent}}},
    };
    for (const Case& c : cases) {
        log->Clear();
        // The hook returns true only for the message under test, whose answer it puts in *result.
        // For other messages it returns false and leaves *result alone, so creation runs normally
        // up to the refusal.
        log->answer = [&c](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != c.refused) return false;
            *result = c.answer;
            return true;
        };
        EXPECT_EQ(Create(), nullptr) << c.name;
        ExpectSequence(log->seen(), c.sequence, c.name);
        ASSERT_FALSE(log->seen().empty());
        // Create() gave no handle back, so the one the procedure saw in its first message is used
        // to check that the window is really gone. The assertion before it keeps front() off an
        // empty list.
        EXPECT_FALSE(IsWindow(log->seen().front().hwnd)) << c.name;
    }
}

// The frame, shadow, caption and menu bar take 5 pixels of the width and 52 of the height: 645 - 5
// = 640 and 532 - 52 = 480.
TEST_F(WindowTest, OuterSize645By532WithAMenuGivesAClientAreaOf640By480) {
    const HWND hwnd = Create();
    RECT client = {};
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    RECT outer = {};
    ASSERT_TRUE(GetWindowRect(hwnd, &outer));
    EXPECT_EQ(outer.right - outer.left, kOuterWidth);
    EXPECT_EQ(outer.bottom - outer.top, kOuterHeight);
    POINT origin = {0, 0};
    ASSERT_TRUE(ClientToScreen(hwnd, &origin));
    // The client offset inside the window equals the screen position only because the window's
    // outer corner is at (0, 0).
    EXPECT_EQ(origin.x, kClientLeftInWindow);
    EXPECT_EQ(origin.y, kClientTopInWindow);
}

// Positions at the ends of the 32-bit range, which a backend may report for
// a pointer far outside the window, wrap around instead of overflowing.
TEST_F(WindowTest, ClientToScreenAndBackWrapAtTheEndsOfTheRange) {
    const HWND hwnd = Create();
    POINT origin = {0, 0};
    ASSERT_TRUE(ClientToScreen(hwnd, &origin));
    // Both offsets must be above zero. With an x offset of 0 nothing would wrap, and the expected
    // value INT_MIN + origin.x - 1 would itself overflow.
    ASSERT_GT(origin.x, 0);
    ASSERT_GT(origin.y, 0);
    POINT point = {INT_MAX, INT_MIN};
    ASSERT_TRUE(ClientToScreen(hwnd, &point));
    // With an x offset of 2, INT_MAX + 2 wraps to INT_MIN + 1. The sum starts from INT_MIN so that
    // the test reaches that number without overflowing an int.
    EXPECT_EQ(point.x, INT_MIN + origin.x - 1);
    EXPECT_EQ(point.y, INT_MIN + origin.y);
    ASSERT_TRUE(ScreenToClient(hwnd, &point));
    // On the way back x wraps the other way, INT_MIN + 1 - 2 giving INT_MAX, while y returns to
    // INT_MIN without wrapping.
    EXPECT_EQ(point.x, INT_MAX);
    EXPECT_EQ(point.y, INT_MIN);
}

// These are pure calculations on a style, so the test needs no window and no fixture.
TEST(AdjustWindowRect, AddsTheFrameOfTheStyle) {
    struct Case {
        DWORD style;
        BOOL menu;
        RECT expected;  // for the client rectangle (0, 0, 640, 480)
    };
    // A border adds 2 on the left and top and 3 on the right and bottom, where the shadow takes 1
    // more: 640 + 3 = 643. A caption raises the top by another 25 to -27, and a menu bar by 22 to
    // -49.
    const Case cases[] = {
        // No caption or border bit: nothing to add, although a window of this style gets a caption.
        {WS_SYSMENU, FALSE, {0, 0, 640, 480}},
        {WS_POPUP, FALSE, {0, 0, 640, 480}},
        {WS_POPUP | WS_BORDER, FALSE, {-2, -2, 643, 483}},
        {WS_CAPTION | WS_SYSMENU, FALSE, {-2, -27, 643, 483}},
        {WS_OVERLAPPEDWINDOW, TRUE, {-2, -49, 643, 483}},
    };
    for (const Case& c : cases) {
        RECT rect = {0, 0, 640, 480};
        ASSERT_TRUE(AdjustWindowRect(&rect, c.style, c.menu));
        EXPECT_EQ(rect.left, c.expected.left) << std::hex << c.style;
        EXPECT_EQ(rect.top, c.expected.top) << std::hex << c.style;
        EXPECT_EQ(rect.right, c.expected.right) << std::hex << c.style;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << std::hex << c.style;
    }
    // A null rectangle is refused with FALSE.
    EXPECT_FALSE(AdjustWindowRect(nullptr, WS_SYSMENU, FALSE));
}

// A program sizes its window from the client area it wants: AdjustWindowRectEx
// for the window's own style and menu must add exactly the frame that the
// window then has.
TEST_F(WindowTest, AdjustWindowRectExAddsTheFrameThatWindowsReallyHave) {
    // The recording class gives its windows a menu. This second class has none, so each style is
    // tried with and without a menu bar.
    WNDCLASSEXA plain = {};
    plain.cbSize = sizeof(plain);
    plain.lpfnWndProc = DefWindowProcA;
    plain.hInstance = GetModuleHandleA(nullptr);
    plain.lpszClassName = "WithoutMenu";
    ASSERT_NE(RegisterClassExA(&plain), 0);

    for (const char* className : {MessageLog::kClassName, plain.lpszClassName}) {
        // The macros are cast because the braced list must have a single element type for the loop
        // to deduce.
        for (DWORD style :
             {static_cast<DWORD>(WS_SYSMENU), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), static_cast<DWORD>(WS_POPUP),
              static_cast<DWORD>(WS_POPUP | WS_BORDER), static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU)}) {
            const HWND hwnd = CreateWindowExA(0, className, "frame", style, 10, 20, 300, 200, nullptr, nullptr,
                                              GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(hwnd, nullptr);
            RECT client = {};
            RECT outer = {};
            ASSERT_TRUE(GetClientRect(hwnd, &client));
            ASSERT_TRUE(GetWindowRect(hwnd, &outer));
            // The style is read back from the window, because creation may change it: a window
            // asked for with WS_SYSMENU alone gets a caption. Adjusting for the requested style
            // would then miss the caption's height.
            const auto realStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
            const auto realExStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
            // The client rectangle starts at (0, 0) and grows outwards, so only sizes can be
            // compared with the outer rectangle. With a full frame and menu, 295 x 148 becomes
            // (-2, -49, 298, 151), which is 300 x 200 again.
            ASSERT_TRUE(AdjustWindowRectEx(&client, realStyle, GetMenu(hwnd) != nullptr, realExStyle));
            EXPECT_EQ(client.right - client.left, outer.right - outer.left) << className << " " << std::hex << style;
            EXPECT_EQ(client.bottom - client.top, outer.bottom - outer.top) << className << " " << std::hex << style;
            // Each window must go before the next step: a class that still has a window cannot be
            // unregistered, which is what the end of the test does.
            DestroyWindow(hwnd);
        }
    }
    UnregisterClassA(plain.lpszClassName, plain.hInstance);
}

TEST_F(WindowTest, TheUserDataSlotKeepsAPointerUntilTheWindowIsGone) {
    const HWND hwnd = Create();
    int object = 0;
    const auto address = reinterpret_cast<LONG_PTR>(&object);
    // SetWindowLongPtrA returns the value it replaces: 0 from the fresh slot here, and the stored
    // address when the slot is cleared below.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, address), 0);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), address);
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0), address);
    // WS_CAPTION is made of two bits, so the masked style is compared with the whole value; a test
    // for non-zero would accept WS_BORDER alone.
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWL_STYLE) & static_cast<LONG_PTR>(WS_CAPTION),
              static_cast<LONG_PTR>(WS_CAPTION));
    // The class has no extra window bytes: offset 0 is no slot.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, 0, address), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    DestroyWindow(hwnd);
    // A slot can hold 0 too, so the last error is what tells a window that is gone from an empty
    // slot.
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, BadHandlesAndNamesGetWin32sAnswers) {
    const HWND stale = Create();
    DestroyWindow(stale);
    // A handle that was once valid must be answered like null, so both go through the same calls.
    for (HWND bad : {static_cast<HWND>(nullptr), stale}) {
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOWNORMAL));
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(GetMenu(bad), nullptr);
        EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
        RECT rect;
        EXPECT_FALSE(GetClientRect(bad, &rect));
    }

    // Only the stale handle is posted to, since in Win32 a null handle is a valid target that
    // means the calling thread's own queue.
    EXPECT_FALSE(PostMessageA(stale, WM_USER, 0, 0));
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

    // The recording class is registered already, under any case of its name.
    WNDCLASSEXA again = {};
    again.cbSize = sizeof again;
    again.lpfnWndProc = DefWindowProcA;
    again.lpszClassName = "recordingwindow";
    EXPECT_EQ(RegisterClassExA(&again), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    // The size is now wrong and the name is new, so this refusal cannot come from the duplicate
    // name tested just before.
    again.cbSize = 0;
    again.lpszClassName = "Other";
    EXPECT_EQ(RegisterClassExA(&again), 0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);

    EXPECT_FALSE(UnregisterClassA("NoSuchClass", GetModuleHandleA(nullptr)));
    // A class with a window cannot go; once the window is gone it can.
    const HWND hwnd = Create();
    EXPECT_FALSE(UnregisterClassA(MessageLog::kClassName, GetModuleHandleA(nullptr)));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA(MessageLog::kClassName, GetModuleHandleA(nullptr)));
    // With its class gone the fixture can create no more windows, so the checks that need one have
    // to come before this.
    EXPECT_EQ(Create(), nullptr);

    log->Clear();
    MSG quit = {};
    quit.message = WM_QUIT;
    // WM_QUIT belongs to no window. Dispatching it, a message for a destroyed window or a null
    // pointer returns 0 and must reach no procedure, which the empty log confirms.
    EXPECT_EQ(DispatchMessageA(&quit), 0);
    MSG toStale = {};
    toStale.hwnd = stale;
    toStale.message = WM_USER;
    EXPECT_EQ(DispatchMessageA(&toStale), 0);
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    ExpectSequence(log->seen(), {}, "dispatching to no window");
}

TEST_F(WindowTest, AWindowCreatedVisibleIsShownAtOnce) {
    const HWND hwnd = CreateWindowExA(0, MessageLog::kClassName, "visible", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20,
                                      300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // The showing messages arrive inside CreateWindowExA, right after WM_CREATE and without any
    // pumping. The client corner follows from the window's position: 10 + 2 = 12 and 20 + 49 = 69.
    const std::vector<Expected> expected = {
        {WM_GETMINMAXINFO, kSent},
        {WM_NCCREATE, kSent},
        {WM_NCCALCSIZE, kSent},
        {WM_CREATE, kSent},
        {WM_SHOWWINDOW, kSent | kWParam, TRUE},
        {WM_ACTIVATE, kSent},
        {WM_SETFOCUS, kSent},
        // 300 x 200 less the frame, caption and menu bar.
        {WM_SIZE, kSent | kLParam, 0, MAKELPARAM(295, 148)},
        {WM_MOVE, kSent | kLParam, 0, MAKELPARAM(12, 69)},
    };
    ExpectSequence(log->seen(), expected, "CreateWindowExA with WS_VISIBLE");
}

}  // namespace
}  // namespace layer_test
