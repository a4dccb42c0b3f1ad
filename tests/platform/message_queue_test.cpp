// The thread's queue: posted messages in order, then input, WM_QUIT, WM_PAINT;
// PeekMessageA never waits; messages of a destroyed window are dropped.
#include "layer_fixture.h"

namespace layer_test {
namespace {

using MessageQueueTest = LayerTest;

// The calls are made in another order than the messages are expected: the quit first, then the
// invalidation, the two posts last. The sequence can thus only come from the queue's own ranking.
TEST_F(MessageQueueTest, PostedMessagesComeInOrderThenQuitThenPaint) {
    const HWND hwnd = CreateShown();
    PostQuitMessage(3);
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessageA(hwnd, WM_USER, 1, 2);
    PostMessageA(hwnd, WM_USER + 1, 3, 4);
    log->PumpAll();
    const std::vector<Expected> expected = {
        {WM_USER, kPosted | kWParam | kLParam, 1, 2},
        {WM_USER + 1, kPosted | kWParam | kLParam, 3, 4},
        {WM_QUIT, kPosted | kWParam, 3},
        {WM_PAINT, kPosted},  // InvalidateRect without erasing: no WM_ERASEBKGND
    };
    ExpectSequence(log->seen(), expected, "queue order");
}

TEST_F(MessageQueueTest, PeekMessageOnAnEmptyQueueAnswersFalseAndNoRemoveLeavesTheMessage) {
    const HWND hwnd = CreateShown();
    MSG msg = {};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));

    PostMessageA(hwnd, WM_USER, 7, 0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // The peek before left the message in place, so it can be taken now. Both ends of the message
    // range are inclusive; WM_USER to WM_USER selects exactly that one.
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // A null MSG pointer has to be answered with FALSE too, not written through.
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PaintIsMadeUntilTheWindowIsValidated) {
    const HWND hwnd = CreateShown();
    // A procedure that ignores WM_PAINT leaves the window invalid.
    log->answer = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        *result = 0;
        // True for WM_PAINT keeps DefWindowProcA from validating the window.
        return message == WM_PAINT;
    };
    InvalidateRect(hwnd, nullptr, TRUE);
    MSG msg;
    // PM_REMOVE does not use up a WM_PAINT, since it is made from the window's invalid state. The
    // second round shows that it comes again after a dispatch that validated nothing.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        DispatchMessageA(&msg);
    }
    PAINTSTRUCT paint;
    // BeginPaint validates the window, so the peek after EndPaint finds nothing. The rectangle is
    // the full 640 by 480 client area because InvalidateRect was given no rectangle.
    EXPECT_EQ(BeginPaint(hwnd, &paint), paint.hdc);
    EXPECT_NE(paint.hdc, nullptr);
    EXPECT_EQ(paint.rcPaint.right, 640);
    EXPECT_EQ(paint.rcPaint.bottom, 480);
    EXPECT_TRUE(EndPaint(hwnd, &paint));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    // A hidden window is not painted.
    InvalidateRect(hwnd, nullptr, FALSE);
    // The window is invalid when it is hidden, so without the rule that hidden windows are not
    // painted the next peek would find a WM_PAINT.
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, MessagesForAWindowDestroyedWhileTheyWaitedAreDropped) {
    const HWND doomed = CreateShown();
    const HWND other = CreateShown();
    // The message for the other window is posted between the two for the doomed one, so dropping
    // has to pick by window and not just cut off one end of the queue.
    PostMessageA(doomed, WM_USER, 0, 0);
    PostMessageA(other, WM_USER + 1, 0, 0);
    PostMessageA(doomed, WM_USER + 2, 0, 0);
    DestroyWindow(doomed);
    // DestroyWindow sends messages of its own, such as WM_DESTROY; they are cleared to leave only
    // what the queue still delivers.
    log->Clear();
    log->PumpAll();
    ExpectSequence(log->seen(), {{WM_USER + 1, kPosted}}, "after DestroyWindow");
}

TEST_F(MessageQueueTest, TranslateMessageAnswersNonzeroForKeysAndPostsTheCharacterOfAKeyDown) {
    const HWND hwnd = CreateShown();
    struct Case {
        UINT message;
        WPARAM key;
        BOOL answer;
        UINT posted;  // WM_NULL: nothing
    };
    // The answer depends on the kind of message, not on whether a character results: VK_LEFT and
    // the key releases are answered TRUE although they post nothing.
    const Case cases[] = {
        {WM_KEYDOWN, 'Q', TRUE, WM_CHAR}, {WM_SYSKEYDOWN, 'Q', TRUE, WM_SYSCHAR}, {WM_KEYDOWN, VK_LEFT, TRUE, WM_NULL},
        {WM_KEYUP, 'Q', TRUE, WM_NULL},   {WM_SYSKEYUP, 'Q', TRUE, WM_NULL},      {WM_LBUTTONDOWN, 0, FALSE, WM_NULL},
    };
    for (const Case& c : cases) {
        MSG msg = {};
        msg.hwnd = hwnd;
        msg.message = c.message;
        msg.wParam = c.key;
        // A repeat count of 1 and scan code 0x10 in bits 16 to 23. The character message has to
        // carry the same value.
        msg.lParam = 0x00100001;
        EXPECT_EQ(TranslateMessage(&msg), c.answer) << MessageName(c.message);
        MSG posted = {};
        // Also takes the character out of the queue, so the next case starts with an empty one.
        const BOOL any = PeekMessageA(&posted, nullptr, 0, 0, PM_REMOVE);
        EXPECT_EQ(any ? posted.message : static_cast<UINT>(WM_NULL), c.posted) << MessageName(c.message);
        if (any) {
            // No Shift is held, so the key 'Q' makes the small letter.
            EXPECT_EQ(posted.wParam, static_cast<WPARAM>('q'));
            EXPECT_EQ(posted.lParam, msg.lParam);
        }
    }
}

// PostMessageA(WM_CLOSE), as a program's Exit command does.
const std::vector<Expected> kPostedClose = {
    {WM_CLOSE, kPosted},   {WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
    {WM_KILLFOCUS, kSent}, {WM_DESTROY, kSent},
    {WM_NCDESTROY, kSent}, {WM_QUIT, kPosted | kWParam, 0},
};

TEST_F(MessageQueueTest, PostedCloseIsHandledOnALaterDispatchAndEndsWithTheQuitMessage) {
    QuitOnDestroy();
    const HWND hwnd = CreateShown();
    ASSERT_TRUE(PostMessageA(hwnd, WM_CLOSE, 0, 0));
    // Posting only queues WM_CLOSE. The window lives until PumpAll dispatches it and the default
    // handling destroys it; the messages from WM_ACTIVATE to WM_NCDESTROY are sent within that one
    // dispatch.
    EXPECT_TRUE(IsWindow(hwnd));
    log->PumpAll();
    ExpectSequence(log->seen(), kPostedClose, "posted WM_CLOSE");
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MessageQueueTest, ThreadMessagesAndFiltersSelectWhatIsTaken) {
    const HWND hwnd = CreateShown();
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostMessageA(nullptr, WM_USER + 1, 0, 0);  // to the thread
    MSG msg;
    // A window handle of -1 selects only messages posted to the thread, so the WM_USER that was
    // posted earlier for the window is passed over.
    const HWND threadOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
    ASSERT_TRUE(PeekMessageA(&msg, threadOnly, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(msg.hwnd, nullptr);
    // WM_USER is still waiting for the window but lies outside the range, so nothing is found and
    // it stays queued.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
    // WM_QUIT passes any message range, but it belongs to the thread, not to a window.
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    PostQuitMessage(1);
    // The quit message is pending, but a filter on a window hides it. The next call asks for no
    // window and gets it, although its range excludes WM_QUIT.
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.hwnd, nullptr);

    // GetMessageA answers FALSE for the quit message, with its exit code.
    PostMessageA(hwnd, WM_USER + 2, 0, 0);
    PostQuitMessage(5);
    // GetMessageA waits when nothing is there, so both messages are queued before the two calls.
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
}

}  // namespace
}  // namespace layer_test
