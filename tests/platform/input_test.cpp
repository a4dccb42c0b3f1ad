// Native input, scripted through the headless backend, as window messages.
// The window's client area is at (2, 49) on the screen.
#include "layer_fixture.h"
#include "test_resources.h"

#include "core/menu_tracking.h"
#include "core/notify.h"
#include "tests/support/pointer_cases.h"
#include "tests/support/pointer_echo.h"

#include <functional>
#include <string>

namespace layer_test {
namespace {

namespace headless = winlayer::headless;

constexpr LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
constexpr LPARAM OnScreen(int x, int y) { return MAKELPARAM(x + kClientLeftInWindow, y + kClientTopInWindow); }

class InputTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        hwnd = CreateShown();
    }
    // Delivers the scripted input and dispatches what it made.
    void Deliver() {
        headless::EndPass();
        log->PumpAll();
    }
    HWND hwnd = nullptr;
};

// A left click: the pointer arrives, the button goes down and up.
const std::vector<Expected> kClick = {
    {WM_MOUSEMOVE, kPosted | kWParam | kLParam, 0, At(100, 50)},
    {WM_LBUTTONDOWN, kPosted | kWParam | kLParam, MK_LBUTTON, At(100, 50)},
    {WM_LBUTTONUP, kPosted | kWParam | kLParam, 0, At(100, 50)},
};

TEST_F(InputTest, AClick) {
    headless::LeftDown(100, 50);
    headless::LeftUp(100, 50);
    Deliver();
    ExpectSequence(log->seen(), kClick, "click");
}

// A right drag; moves that waited together are merged, the release opens the context menu.
const std::vector<Expected> kRightDrag = {
    {WM_MOUSEMOVE, kPosted | kWParam | kLParam, 0, At(10, 20)},
    {WM_RBUTTONDOWN, kPosted | kWParam | kLParam, MK_RBUTTON, At(10, 20)},
    {WM_MOUSEMOVE, kPosted | kWParam | kLParam, MK_RBUTTON, At(50, 60)},
    {WM_RBUTTONUP, kPosted | kWParam | kLParam, 0, At(50, 60)},
    {WM_CONTEXTMENU, kSent | kLParam, 0, OnScreen(50, 60)},
};

TEST_F(InputTest, ARightDrag) {
    headless::RightDown(10, 20);
    headless::PointerMotion(30, 40);
    headless::PointerMotion(50, 60);
    headless::RightUp(50, 60);
    Deliver();
    ExpectSequence(log->seen(), kRightDrag, "right drag");
    ASSERT_EQ(log->seen().size(), kRightDrag.size());
    EXPECT_EQ(log->seen().back().wParam, reinterpret_cast<WPARAM>(hwnd));
}

// Waiting moves merge, but the last one over the client area is not lost in
// one beyond it that the window does not see.
TEST_F(InputTest, AMoveOutIsNotMergedWithTheLastMoveIn) {
    headless::PointerMotion(580, 100);
    headless::PointerMotion(600, 100);
    headless::PointerMotion(700, 100);
    Deliver();
    ExpectSequence(log->seen(), {{WM_MOUSEMOVE, kPosted | kLParam, 0, At(600, 100)}}, "move out");
}

TEST_F(InputTest, ARightButtonReleasedOutsideTheClientAreaIsNotSeen) {
    headless::RightDown(10, 20);
    headless::RightUp(700, 20);
    Deliver();
    const std::vector<Expected> expected = {
        {WM_MOUSEMOVE, kPosted},
        {WM_RBUTTONDOWN, kPosted},
    };
    ExpectSequence(log->seen(), expected, "release outside");
}

// The cases both backends are held to (pointer_cases.h), through the
// headless script; the window takes the capture for a right drag.
class PointerCaseTest : public InputTest, public testing::WithParamInterface<pointer_cases::Case> {};

TEST_P(PointerCaseTest, GivesTheMessagesOfTheTable) {
    using Kind = pointer_cases::Step::Kind;
    log->answer = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        pointer_cases::FollowRightDrag(window, message);
        return false;
    };
    for (const pointer_cases::Step& step : GetParam().steps) {
        switch (step.kind) {
        case Kind::Move: headless::PointerMotion(step.x, step.y); break;
        case Kind::LeftDown: headless::LeftDown(step.x, step.y); break;
        case Kind::LeftUp: headless::LeftUp(step.x, step.y); break;
        case Kind::RightDown: headless::RightDown(step.x, step.y); break;
        case Kind::RightUp: headless::RightUp(step.x, step.y); break;
        case Kind::FocusAway: headless::FocusAway(); break;
        }
    }
    Deliver();
    std::vector<std::string> lines;
    for (const Seen& seen : log->seen()) {
        const std::string line = pointer_cases::Describe(seen.hwnd, seen.message, seen.wParam, seen.lParam);
        if (!line.empty()) lines.push_back(line);
    }
    EXPECT_EQ(lines, GetParam().Lines());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(headless::PointerCaptured());
}

INSTANTIATE_TEST_SUITE_P(Backends, PointerCaseTest, testing::ValuesIn(pointer_cases::PointerCases()),
                         [](const testing::TestParamInfo<pointer_cases::Case>& info) { return info.param.name; });

TEST_F(InputTest, TheCaptureChangesHands) {
    const HWND other = Create();
    log->Clear();
    struct Step {
        const char* what;
        std::function<HWND()> call;
        HWND returned;
        HWND holder;
        std::vector<Expected> messages;
        HWND told;  // the window the messages went to
    };
    const Step steps[] = {
        {"taken", [&] { return SetCapture(hwnd); }, nullptr, hwnd, {}, nullptr},
        {"taken again", [&] { return SetCapture(hwnd); }, hwnd, hwnd, {}, nullptr},
        {"taken by another window",
         [&] { return SetCapture(other); },
         hwnd,
         other,
         {{WM_CAPTURECHANGED, kSent | kLParam, 0, reinterpret_cast<LPARAM>(other)}},
         hwnd},
        {"not taken by a handle that names no window",
         [&] { return SetCapture(reinterpret_cast<HWND>(0x4)); },
         nullptr,
         other,
         {},
         nullptr},
        {"released",
         [&] { return ReleaseCapture() ? nullptr : hwnd; },
         nullptr,
         nullptr,
         {{WM_CAPTURECHANGED, kSent | kLParam, 0, 0}},
         other},
        {"released again", [&] { return ReleaseCapture() ? nullptr : hwnd; }, nullptr, nullptr, {}, nullptr},
        {"taken, then its window destroyed",
         [&] {
             const HWND previous = SetCapture(other);
             DestroyWindow(other);
             return previous;
         },
         nullptr,
         nullptr,
         {{WM_DESTROY, kSent}, {WM_NCDESTROY, kSent}},
         other},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.call(), step.returned) << step.what;
        EXPECT_EQ(GetCapture(), step.holder) << step.what;
        EXPECT_EQ(headless::PointerCaptured(), step.holder != nullptr) << step.what;
        ExpectSequence(log->seen(), step.messages, step.what);
        for (const Seen& seen : log->seen()) EXPECT_EQ(seen.hwnd, step.told) << step.what;
        log->Clear();
    }
}

// Another window takes the keyboard: what was held counts as released, so a
// key pressed again is a new press and a move holds no button.
TEST_F(InputTest, FocusLossReleasesHeldKeysButtonsAndTheCapture) {
    SetCapture(hwnd);
    winlayer::NotifyKey(hwnd, 'Q', 0x10, true, false);
    winlayer::NotifyButton(hwnd, winlayer::MouseButton::Left, true, 10, 20, 0);
    log->PumpAll();
    log->Clear();
    winlayer::NotifyFocusLost(hwnd);
    winlayer::NotifyKey(hwnd, 'Q', 0x10, true, false);
    winlayer::NotifyWheel(hwnd, 1, 0, 0);
    log->PumpAll();
    const std::vector<Expected> expected = {
        {WM_CANCELMODE, kSent},
        {WM_CAPTURECHANGED, kSent | kLParam, 0, 0},                  // by the default handling of WM_CANCELMODE
        {WM_KEYDOWN, kPosted | kWParam | kLParam, 'Q', 0x00100001},  // no previous-state bit
        {WM_CHAR, kPosted},
        {WM_MOUSEWHEEL, kPosted | kWParam, MAKEWPARAM(0, WHEEL_DELTA)},  // no button held
    };
    ExpectSequence(log->seen(), expected, "focus lost");
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(headless::PointerCaptured());
}

// The wheel: one message a notch, the delta in the high word, the position on the screen.
const std::vector<Expected> kWheel = {
    {WM_MOUSEMOVE, kPosted},
    {WM_MOUSEWHEEL, kPosted | kWParam | kLParam, MAKEWPARAM(0, WHEEL_DELTA), OnScreen(100, 100)},
    {WM_MOUSEWHEEL, kPosted | kWParam | kLParam, MAKEWPARAM(0, -WHEEL_DELTA), OnScreen(100, 100)},
    {WM_MOUSEWHEEL, kPosted | kWParam | kLParam, MAKEWPARAM(0, -WHEEL_DELTA), OnScreen(100, 100)},
};

TEST_F(InputTest, TheWheel) {
    headless::PointerMotion(100, 100);
    headless::Wheel(1);
    headless::Wheel(-2);
    Deliver();
    ExpectSequence(log->seen(), kWheel, "wheel");
    ASSERT_EQ(log->seen().size(), kWheel.size());
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(log->seen()[1].wParam), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(log->seen()[2].wParam), -120);
}

// Key Q (scan code 0x10): repeat count 1, the scan code in bits 16-23; the
// release sets bits 30 and 31. TranslateMessage adds the character.
const std::vector<Expected> kKeyQ = {
    {WM_KEYDOWN, kPosted | kWParam | kLParam, 'Q', 0x00100001},
    {WM_CHAR, kPosted | kWParam | kLParam, 'q', 0x00100001},
    {WM_KEYUP, kPosted | kWParam | kLParam, 'Q', 0xC0100001},
};

// Alt+Q: system keys, with bit 29 for Alt.
const std::vector<Expected> kAltQ = {
    {WM_SYSKEYDOWN, kPosted | kWParam | kLParam, 'Q', 0x20100001},
    {WM_SYSCHAR, kPosted | kWParam | kLParam, 'q', 0x20100001},
    {WM_SYSKEYUP, kPosted | kWParam | kLParam, 'Q', 0xE0100001},
};

TEST_F(InputTest, AKey) {
    headless::Key('Q');
    Deliver();
    ExpectSequence(log->seen(), kKeyQ, "key Q");
}

TEST_F(InputTest, AKeyWithAlt) {
    headless::Key('Q', true);
    Deliver();
    ExpectSequence(log->seen(), kAltQ, "Alt+Q");
}

// Backends report a held key's auto-repeat as another press; the core knows
// it is down and sets the previous-state bit. After its release, or once the
// keyboard went to another window, a press is a new one.
TEST_F(InputTest, APressOfAKeyThatIsDownIsARepeat) {
    winlayer::NotifyKey(hwnd, 'A', 0x1E, true, false);
    winlayer::NotifyKey(hwnd, 'A', 0x1E, true, false);
    winlayer::NotifyKey(hwnd, 'A', 0x1E, false, false);
    winlayer::NotifyKey(hwnd, 'A', 0x1E, true, false);
    winlayer::NotifyFocusLost(hwnd);
    winlayer::NotifyKey(hwnd, 'A', 0x1E, true, false);
    log->PumpAll();
    const std::vector<Expected> expected = {
        {WM_KEYDOWN, kPosted | kLParam, 0, 0x001E0001},
        {WM_CHAR, kPosted},
        {WM_KEYDOWN, kPosted | kLParam, 0, 0x401E0001},
        {WM_CHAR, kPosted},
        {WM_KEYUP, kPosted | kLParam, 0, 0xC01E0001},
        {WM_KEYDOWN, kPosted | kLParam, 0, 0x001E0001},
        {WM_CHAR, kPosted},
        {WM_CANCELMODE, kSent},
        {WM_KEYDOWN, kPosted | kLParam, 0, 0x001E0001},
        {WM_CHAR, kPosted},
    };
    ExpectSequence(log->seen(), expected, "auto-repeat");
}

// The script's press, press again and release make what the desktop backend
// reports for a held key.
TEST_F(InputTest, AKeyHeldThenReleasedInTheScript) {
    headless::KeyDown('Q', false);
    headless::KeyDown('Q', false);
    headless::KeyUp('Q', false);
    Deliver();
    const std::vector<Expected> expected = {
        {WM_KEYDOWN, kPosted | kWParam | kLParam, 'Q', 0x00100001}, {WM_CHAR, kPosted | kWParam, 'q'},
        {WM_KEYDOWN, kPosted | kWParam | kLParam, 'Q', 0x40100001}, {WM_CHAR, kPosted | kWParam, 'q'},
        {WM_KEYUP, kPosted | kWParam | kLParam, 'Q', 0xC0100001},
    };
    ExpectSequence(log->seen(), expected, "held key Q");
}

TEST_F(InputTest, AMenuOpenedAndAnItemChosen) {
    const HMENU view = GetSubMenu(GetMenu(hwnd), 1);
    ASSERT_NE(view, nullptr);
    headless::OpenMenu(1);
    headless::ChooseMenuItem(kCommandGrid);
    Deliver();
    const std::vector<Expected> expected = {
        {WM_INITMENUPOPUP, kSent | kWParam | kLParam, reinterpret_cast<WPARAM>(view), 1},
        {WM_COMMAND, kPosted | kWParam | kLParam, MAKEWPARAM(kCommandGrid, 0), 0},
    };
    ExpectSequence(log->seen(), expected, "menu");
}

// The menu decides its input in the order it came: a key typed before a
// click on a title is the window's, seen before the drop-down opens, and one
// typed after the click on an item comes after the command.
TEST_F(InputTest, AMenuTakesItsInputInTheOrderItCame) {
    headless::Key('Q');
    headless::OpenMenu(1);
    headless::ChooseMenuItem(kCommandGrid);
    headless::Key('Q');
    Deliver();
    std::vector<Expected> expected = kKeyQ;
    expected.push_back({WM_INITMENUPOPUP, kSent | kLParam, 0, 1});
    expected.push_back({WM_COMMAND, kPosted | kWParam, MAKEWPARAM(kCommandGrid, 0)});
    expected.insert(expected.end(), kKeyQ.begin(), kKeyQ.end());
    ExpectSequence(log->seen(), expected, "key, click on a title, click on an item, key");
}

// What native input sends comes after the messages that were already waiting.
TEST_F(InputTest, NativeInputIsReadAfterTheMessagesWaitingBeforeIt) {
    PostMessageA(hwnd, WM_USER, 0, 0);
    headless::OpenMenu(1);
    Deliver();
    ExpectSequence(log->seen(), {{WM_USER, kPosted}, {WM_INITMENUPOPUP, kSent}}, "posted, then native input");
}

TEST_F(InputTest, AGrayedItemCannotBeChosen) {
    headless::OpenMenu(1);
    headless::ChooseMenuItem(kCommandLocked);
    Deliver();
    ExpectSequence(log->seen(), {{WM_INITMENUPOPUP, kSent}}, "grayed item");

    log->Clear();
    EnableMenuItem(GetMenu(hwnd), kCommandLocked, MF_BYCOMMAND | MF_ENABLED);
    winlayer::NotifyMenuPointer(hwnd, winlayer::MenuPointer::Release, winlayer::MouseButton::Left,
                                winlayer::MenuHit{winlayer::MenuHit::Kind::Item, 1});
    log->PumpAll();
    ExpectSequence(log->seen(), {{WM_COMMAND, kPosted | kWParam, kCommandLocked}}, "enabled again");
}

// The close box: through the window procedure, whose default handling closes.
const std::vector<Expected> kCloseBox = {
    {WM_SYSCOMMAND, kPosted | kWParam, SC_CLOSE},
    {WM_CLOSE, kSent},
    {WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
    {WM_KILLFOCUS, kSent},
    {WM_DESTROY, kSent},
    {WM_NCDESTROY, kSent},
    {WM_QUIT, kPosted | kWParam, 0},
};

TEST_F(InputTest, TheCloseBox) {
    QuitOnDestroy();
    headless::CloseBox();
    Deliver();
    ExpectSequence(log->seen(), kCloseBox, "close box");
    EXPECT_FALSE(IsWindow(hwnd));
}

// A key pressed just before the close box is handled before the close.
TEST_F(InputTest, TheCloseBoxKeepsItsPlaceAfterEarlierInput) {
    QuitOnDestroy();
    headless::Key('Q');
    headless::CloseBox();
    Deliver();
    std::vector<Expected> expected = kKeyQ;
    expected.insert(expected.end(), kCloseBox.begin(), kCloseBox.end());
    ExpectSequence(log->seen(), expected, "key, then close box");
}

TEST_F(InputTest, AltF4ClosesLikeTheCloseBox) {
    QuitOnDestroy();
    headless::Key(VK_F4, true);
    Deliver();
    const std::vector<Expected> expected = {
        {WM_SYSKEYDOWN, kPosted | kWParam, VK_F4},
        {WM_SYSCOMMAND, kSent | kWParam, SC_CLOSE},
        {WM_CLOSE, kSent},
        {WM_ACTIVATE, kSent},
        {WM_KILLFOCUS, kSent},
        {WM_DESTROY, kSent},
        {WM_NCDESTROY, kSent},
        {WM_QUIT, kPosted},  // the key's release went with the window
    };
    ExpectSequence(log->seen(), expected, "Alt+F4");
}

TEST_F(InputTest, ALostDisplayDestroysEveryWindowThroughTheNormalPath) {
    QuitOnDestroy();
    headless::LeftDown(5, 5);
    headless::LoseDisplay();
    Deliver();
    const std::vector<Expected> expected = {
        {WM_ACTIVATE, kSent}, {WM_KILLFOCUS, kSent}, {WM_DESTROY, kSent}, {WM_NCDESTROY, kSent}, {WM_QUIT, kPosted},
    };
    ExpectSequence(log->seen(), expected, "display lost");
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Create(), nullptr);
}

// As DestroyWindow: the focus's messages, WM_DESTROY, WM_NCDESTROY; input
// still waiting for the window goes with it.
TEST_F(InputTest, AWindowThatAnotherProgramDestroyedIsDestroyedAsDestroyWindowDoes) {
    QuitOnDestroy();
    headless::DestroyedElsewhere();
    headless::Key('Q');
    Deliver();
    const std::vector<Expected> expected = {
        {WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
        {WM_KILLFOCUS, kSent},
        {WM_DESTROY, kSent},
        {WM_NCDESTROY, kSent},
        {WM_QUIT, kPosted},
    };
    ExpectSequence(log->seen(), expected, "destroyed by another program");
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(InputTest, ExposedAndMovedWindows) {
    winlayer::NotifyExposed(hwnd);
    winlayer::NotifyMoved(hwnd, 100, 200, winlayer::OpenMenuOnMove::kCloses);
    winlayer::NotifyMoved(hwnd, 100, 200, winlayer::OpenMenuOnMove::kCloses);  // no change: no message
    log->PumpAll();
    const std::vector<Expected> expected = {
        {WM_MOVE, kSent | kLParam, 0, MAKELPARAM(100, 200)},
        {WM_PAINT, kPosted},
        {WM_ERASEBKGND, kSent},
    };
    ExpectSequence(log->seen(), expected, "exposed and moved");
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 200);
}

}  // namespace
}  // namespace layer_test
