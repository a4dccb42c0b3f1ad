// Menu tracking in the core, without a display: pointer events as a backend
// reports them, keys as they arrive, and where a drop-down opens. The test
// menu: File (New, separator, Quit) and View (Grid checked, Locked grayed).
#include "layer_fixture.h"
#include "test_resources.h"

#include "core/menu_tracking.h"
#include "core/notify.h"

#include <utility>

namespace layer_test {
namespace {

using winlayer::MenuHit;
using winlayer::MenuPointer;

// Each row gives a title, a drop-down size and a screen, and the top-left corner expected for
// them. The rows follow the order in which places are tried: below the title, above it, beside it,
// and below again with the end cut off. The later rows cover titles off the screen and a second
// monitor.
TEST(PlaceDropDownTest, BelowWhereItFitsElseAboveElseBesideNeverOverTheTitle) {
    struct Case {
        const char* what;
        RECT title;
        SIZE size;
        // A rectangle of its own for each row, since a monitor need not start at (0, 0): the last
        // row's begins at x = 512.
        RECT screen;
        // The expected top-left corner of the drop-down, in the same coordinates as title and
        // screen.
        POINT at;
    };
    const RECT screen = {0, 0, 1024, 768};
    // An edge that just touches still fits: 720 + 48 = 768 stays below, while 721 + 48 = 769 goes
    // above, at 701 - 48 = 653. On the right, 1000 + 100 passes 1024, so x becomes 1024 - 100 =
    // 924. In the beside rows 160 + 200 passes 300 and 140 - 200 is negative, so y is 300 - 200 =
    // 100; x is the title's right edge, 40, or 900 - 100 = 800 when 960 + 100 passes 1024.
    const Case cases[] = {
        {"below", {10, 0, 40, 20}, {100, 48}, screen, {10, 20}},
        {"exactly down to the bottom", {10, 700, 40, 720}, {100, 48}, screen, {10, 720}},
        {"above, one pixel short below", {10, 701, 40, 721}, {100, 48}, screen, {10, 653}},
        {"pulled in from the right edge", {1000, 0, 1020, 20}, {100, 48}, screen, {924, 20}},
        {"beside, right of the title", {10, 140, 40, 160}, {100, 200}, {0, 0, 1024, 300}, {40, 100}},
        {"beside, left of the title", {900, 140, 960, 160}, {100, 200}, {0, 0, 1024, 300}, {800, 100}},
        {"no room anywhere: below, cut off", {0, 140, 100, 160}, {100, 200}, {0, 0, 100, 300}, {0, 160}},
        // A title off the screen: the drop-down moved onto it.
        {"title above the screen's top", {10, -60, 40, -40}, {100, 48}, screen, {10, 0}},
        {"title below the screen's bottom", {10, 800, 40, 820}, {100, 48}, screen, {10, 720}},
        {"title left of the screen", {-300, 0, -270, 20}, {100, 48}, screen, {0, 20}},
        // The monitor that holds the title, of two: the lower right one ends at 400.
        {"below on the taller monitor", {600, 330, 640, 350}, {100, 80}, {0, 0, 512, 768}, {412, 350}},
        {"above on the shorter monitor", {600, 330, 640, 350}, {100, 80}, {512, 0, 1024, 400}, {600, 250}},
    };
    for (const Case& c : cases) {
        const POINT at = winlayer::PlaceDropDown(c.title, c.size, c.screen);
        // POINT has no operator==, so the coordinates are compared as pairs, which googletest can
        // also print on a mismatch.
        EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(c.at.x, c.at.y)) << c.what;
    }
}

// Drives one shown window in two ways: by calling the core's Notify functions directly, as Pointer
// and Key do, or by scripting the headless backend, whose steps are delivered when the log is
// pumped. Results are read from the message log and from View().
class MenuTrackingTest : public LayerTest {
protected:
    void SetUp() override {
        // Has to come first: CreateShown needs the activated backend and clears the log that the
        // base creates.
        LayerTest::SetUp();
        hwnd = CreateShown();
    }
    // Reports one left-button pointer event and dispatches what it caused, so the next event meets
    // a settled state. The index is a title's or an item's position counted from 0; -1 goes with
    // hits that have none.
    void Pointer(MenuPointer what, MenuHit::Kind kind, int index = -1) {
        winlayer::NotifyMenuPointer(hwnd, what, winlayer::MouseButton::Left, MenuHit{kind, index});
        log->PumpAll();
    }
    // A key pressed and released, and what it made dispatched, as a program's loop does.
    void Key(UINT virtualKey) {
        // The last argument tells whether Alt is involved. It is true for both halves of a lone
        // Alt, whose release must still arrive as WM_SYSKEYUP.
        winlayer::NotifyKey(hwnd, virtualKey, 0, true, virtualKey == VK_MENU);
        winlayer::NotifyKey(hwnd, virtualKey, 0, false, virtualKey == VK_MENU);
        // Pumped once after both halves, so the release is already waiting when the press is
        // dispatched. The bar is selected by the dispatched release of F10 or Alt, so it is ready
        // for the next Key call.
        log->PumpAll();
    }
    // Returns a copy of the state at this moment; call it again after each step instead of keeping
    // the result.
    winlayer::MenuTrackingView View() const { return winlayer::MenuTrackingOf(hwnd); }
    // Replaced in tests that activate the backend anew for each case, because the earlier window
    // goes with the earlier state.
    HWND hwnd = nullptr;
};

// A move closes an open menu whose drop-down stays behind, and keeps one
// whose drop-down moves with the window.
TEST_F(MenuTrackingTest, AMoveClosesTheOpenMenuUnlessItsDropDownMovesAlong) {
    // Both rounds use the same window, so the second relies on EndMenu having left no menu open.
    for (const auto& [openMenu, staysOpen] : {std::pair{winlayer::OpenMenuOnMove::kCloses, false},
                                              std::pair{winlayer::OpenMenuOnMove::kMovesAlong, true}}) {
        Pointer(MenuPointer::Press, MenuHit::Kind::Title, 1);
        // Releasing on the title just pressed keeps its drop-down open, so the move meets an open
        // menu with no button held.
        Pointer(MenuPointer::Release, MenuHit::Kind::Title, 1);
        ASSERT_NE(View().dropDown, nullptr);
        RECT window;
        // Read again in each round, so that the reported position differs from the current one by
        // (7, 40).
        GetWindowRect(hwnd, &window);
        winlayer::NotifyMoved(hwnd, window.left + 7, window.top + 40, openMenu);
        // Tracking and the drop-down are checked separately: closing must end both, not just hide
        // the drop-down and leave the bar selected.
        EXPECT_EQ(View().active, staysOpen) << (staysOpen ? "moves along" : "closes");
        EXPECT_EQ(View().dropDown != nullptr, staysOpen) << (staysOpen ? "moves along" : "closes");
        // Ends the menu that moved along; after the closing round there is none left to end.
        winlayer::EndMenu(hwnd);
    }
}

// Shares the vector with virtual key codes, so it must be a value that no script uses as a key.
constexpr UINT kClickInClient = 0;  // in a key script: a left click in the client area

// Keyboard mode: F10 or a lone Alt selects File; what the keys then do. A key
// release whose press the menu took is the window's once the menu is left.
TEST_F(MenuTrackingTest, KeyboardMode) {
    // The prefix of each script that starts with F10. WM_SYSCOMMAND follows the release, so it is
    // the release that selects the bar, not the press.
    const Expected f10[] = {{WM_SYSKEYDOWN, kPosted | kWParam, VK_F10},
                            {WM_SYSKEYUP, kPosted | kWParam, VK_F10},
                            {WM_SYSCOMMAND, kSent | kWParam, SC_KEYMENU}};
    // Puts the F10 prefix before a case's own messages. The Alt case spells out its whole list,
    // since its first messages carry VK_MENU.
    auto with = [&](std::initializer_list<Expected> rest) {
        std::vector<Expected> all(std::begin(f10), std::end(f10));
        all.insert(all.end(), rest);
        return all;
    };
    // Only lParam is compared, the drop-down's position on the bar: 0 for File, 1 for View. The
    // wParam, a menu handle, is left out of the flags because it differs between runs.
    const Expected openFile = {WM_INITMENUPOPUP, kSent | kLParam, 0, 0};
    const Expected openView = {WM_INITMENUPOPUP, kSent | kLParam, 0, 1};
    // The press of Return chose the item and ended the menu, so only its release reaches the
    // window, behind the posted command.
    const Expected returnUp = {WM_KEYUP, kPosted | kWParam, VK_RETURN};
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        std::vector<Expected> expected;
    };
    // Keys the menu takes leave no trace, so a case is read from what is missing. In the grayed
    // case Right selects View, the first Down opens it on Grid, and the second passes Locked and
    // wraps to Grid, which Return chooses. In the Left case File wraps to View, Return opens it,
    // the first Escape closes the drop-down and the second leaves the bar; so just one WM_KEYUP of
    // Escape arrives.
    const Case cases[] = {
        {"Down opens on the first item, Return chooses it",
         {VK_F10, VK_DOWN, VK_RETURN},
         with({openFile, {WM_COMMAND, kPosted | kWParam, kCommandNew}, returnUp})},
        {"Down passes the separator",
         {VK_F10, VK_DOWN, VK_DOWN, VK_RETURN},
         with({openFile, {WM_COMMAND, kPosted | kWParam, kCommandQuit}, returnUp})},
        {"Up from the first item wraps to the last",
         {VK_F10, VK_RETURN, VK_UP, VK_RETURN},
         with({openFile, {WM_COMMAND, kPosted | kWParam, kCommandQuit}, returnUp})},
        {"the grayed item is passed over",
         {VK_F10, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN},
         with({openView, {WM_COMMAND, kPosted | kWParam, kCommandGrid}, returnUp})},
        {"Right in an open drop-down opens the next one",
         {VK_F10, VK_DOWN, VK_RIGHT, VK_RETURN},
         with({openFile, openView, {WM_COMMAND, kPosted | kWParam, kCommandGrid}, returnUp})},
        {"Left wraps to the last title",
         {VK_F10, VK_LEFT, VK_RETURN, VK_ESCAPE, VK_ESCAPE},
         with({openView, {WM_KEYUP, kPosted | kWParam, VK_ESCAPE}})},
        {"Escape closes the drop-down, then leaves; the next key is the window's",
         {VK_F10, VK_DOWN, VK_ESCAPE, VK_ESCAPE, 'Q'},
         with({openFile,
               {WM_KEYUP, kPosted | kWParam, VK_ESCAPE},
               {WM_KEYDOWN, kPosted | kWParam, 'Q'},
               {WM_CHAR, kPosted},
               {WM_KEYUP, kPosted | kWParam, 'Q'}})},
        {"F10 again leaves",
         {VK_F10, VK_F10, 'Q'},
         with({{WM_SYSKEYUP, kPosted | kWParam, VK_F10},
               {WM_KEYDOWN, kPosted | kWParam, 'Q'},
               {WM_CHAR, kPosted},
               {WM_KEYUP, kPosted | kWParam, 'Q'}})},
        {"a click in the client area leaves, and the window gets it",
         {VK_F10, kClickInClient, 'Q'},
         with({{WM_LBUTTONDOWN, kPosted | kLParam, 0, MAKELPARAM(100, 100)},
               {WM_LBUTTONUP, kPosted | kLParam, 0, MAKELPARAM(100, 100)},
               {WM_KEYDOWN, kPosted | kWParam, 'Q'},
               {WM_CHAR, kPosted},
               {WM_KEYUP, kPosted | kWParam, 'Q'}})},
        {"a lone Alt selects File too",
         {VK_MENU, VK_RETURN, VK_RETURN},
         {{WM_SYSKEYDOWN, kPosted | kWParam, VK_MENU},
          {WM_SYSKEYUP, kPosted | kWParam, VK_MENU},
          {WM_SYSCOMMAND, kSent | kWParam, SC_KEYMENU},
          openFile,
          {WM_COMMAND, kPosted | kWParam, kCommandNew},
          returnUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new layer, log and window, in this order: the window is created
        // on the activated backend, and its messages go to the new log.
        winlayer::headless::Activate();
        // The assignment constructs the new log before it destroys the old one, so two exist for a
        // moment.
        log = std::make_unique<MessageLog>();
        hwnd = CreateShown();
        for (UINT key : c.keys) {
            if (key == kClickInClient) {
                winlayer::NotifyButton(hwnd, winlayer::MouseButton::Left, true, 100, 100, 0);
                // The last argument is the buttons held just before the event: none at the press,
                // the left one at the release.
                winlayer::NotifyButton(hwnd, winlayer::MouseButton::Left, false, 100, 100, MK_LBUTTON);
                log->PumpAll();
            } else {
                Key(key);
            }
        }
        // Compared once at the end, so the order across all keys of the script is checked, not
        // just the messages of each key.
        ExpectSequence(log->seen(), c.expected, c.what);
        // Holds for all cases because every script ends by choosing, escaping, pressing F10 again
        // or clicking away.
        EXPECT_FALSE(View().active);
    }
}

// Keys typed right after F10, waiting when it selects the bar, are the
// menu's; the command of Return is posted, before the keys behind it.
TEST_F(MenuTrackingTest, KeysWaitingBehindF10AreTheMenus) {
    // Nothing is pumped between the keys, unlike in Key(): all eight events wait before the menu
    // bar is selected. UINT{...} gives the list one element type, as VK_ constants are int and 'Q'
    // is char.
    for (UINT key : {UINT{VK_F10}, UINT{VK_DOWN}, UINT{VK_RETURN}, UINT{'Q'}}) {
        winlayer::NotifyKey(hwnd, key, 0, true, false);
        winlayer::NotifyKey(hwnd, key, 0, false, false);
    }
    log->PumpAll();
    // Down shows up only as the WM_INITMENUPOPUP it causes, and the press of Return only as
    // WM_COMMAND. From the release of Return on, the keys belong to the window again.
    const std::vector<Expected> expected = {
        {WM_SYSKEYDOWN, kPosted | kWParam, VK_F10},   {WM_SYSKEYUP, kPosted | kWParam, VK_F10},
        {WM_SYSCOMMAND, kSent | kWParam, SC_KEYMENU}, {WM_INITMENUPOPUP, kSent | kLParam, 0, 0},
        {WM_COMMAND, kPosted | kWParam, kCommandNew}, {WM_KEYUP, kPosted | kWParam, VK_RETURN},
        {WM_KEYDOWN, kPosted | kWParam, 'Q'},         {WM_CHAR, kPosted},
        {WM_KEYUP, kPosted | kWParam, 'Q'},
    };
    ExpectSequence(log->seen(), expected, "F10, Down, Return, Q typed at once");
    EXPECT_FALSE(View().active);
}

// Alt with another key between its press and release is Alt held, not the menu.
TEST_F(MenuTrackingTest, AltWithAnotherKeyDoesNotSelectTheMenuBar) {
    winlayer::NotifyKey(hwnd, VK_MENU, 0x38, true, true);
    // Q goes down and up while Alt is still held, so its events carry the Alt flag too.
    winlayer::NotifyKey(hwnd, 'Q', 0x10, true, true);
    winlayer::NotifyKey(hwnd, 'Q', 0x10, false, true);
    winlayer::NotifyKey(hwnd, VK_MENU, 0x38, false, true);
    log->PumpAll();
    EXPECT_FALSE(View().active);
    // An inactive menu alone would not prove much, as the bar could have been selected and left
    // again; the missing WM_SYSCOMMAND shows it never was selected.
    for (const Seen& seen : log->seen()) EXPECT_NE(seen.message, WM_SYSCOMMAND);
}

// Nor is an Alt with a button, another program's grab or a focus change
// between its press and release; and a release that another program took
// leaves the next Alt alone again.
TEST_F(MenuTrackingTest, AltWithSomethingBetweenDoesNotSelectTheMenuBar) {
    const struct {
        const char* what;
        // A plain function pointer is enough, because the lambdas capture nothing and get the
        // window as a parameter.
        void (*between)(HWND hwnd);
    } cases[] = {
        {"a button",
         [](HWND window) {
             winlayer::NotifyButton(window, winlayer::MouseButton::Left, true, 100, 100, 0);
             winlayer::NotifyButton(window, winlayer::MouseButton::Left, false, 100, 100, MK_LBUTTON);
         }},
        {"another program's grab", [](HWND window) { winlayer::NotifyInputTakenElsewhere(window); }},
        {"a focus change", [](HWND window) { winlayer::NotifyFocusLost(window); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the log is new in each round. The window and its key state carry over, so each case
        // also shows that the one before left no half-finished Alt behind.
        log = std::make_unique<MessageLog>();
        winlayer::NotifyKey(hwnd, VK_MENU, 0x38, true, true);
        c.between(hwnd);
        winlayer::NotifyKey(hwnd, VK_MENU, 0x38, false, true);
        log->PumpAll();
        EXPECT_FALSE(View().active);
        for (const Seen& seen : log->seen()) EXPECT_NE(seen.message, WM_SYSCOMMAND);
    }
    // Alt+Tab: the grab took the release; the next Alt is a press of its own.
    winlayer::NotifyKey(hwnd, VK_MENU, 0x38, true, true);
    // No release of Alt is reported after this, as happens when another program takes it.
    winlayer::NotifyInputTakenElsewhere(hwnd);
    log->PumpAll();
    // An ordinary key first: if the earlier Alt still counted as held, this key would spoil it,
    // and the Alt that follows would not be taken as a lone one.
    Key('Q');
    Key(VK_MENU);
    EXPECT_TRUE(View().active) << "the lone Alt after the grab selected nothing";
}

// Selecting the bar and opening a drop-down are separate states: F10 gives title 0 and no
// drop-down, Right moves to title 1, and Down opens that one with its first item hot.
TEST_F(MenuTrackingTest, KeyboardModeSelectsWithoutOpeningAndTheViewFollowsTheKeys) {
    Key(VK_F10);
    EXPECT_TRUE(View().active);
    EXPECT_EQ(View().title, 0);
    EXPECT_EQ(View().dropDown, nullptr);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    EXPECT_EQ(View().title, 1);
    EXPECT_EQ(View().dropDown, GetSubMenu(GetMenu(hwnd), 1));
    EXPECT_EQ(View().hotItem, 0);
}

// Pointer rules, as Win32's menu loop has them: what each sequence of the
// headless backend's pointer makes, and whether the menu is still tracked.
// A release on an enabled item chooses it, wherever the press was; a left
// press or release in the client area leaves the menu and is the window's.
TEST_F(MenuTrackingTest, PointerSequences) {
    using Kind = MenuHit::Kind;
    // The defaults describe a spot outside the window, so {What::Release} alone is a release out
    // there. The Client steps ignore kind and index and use the fixed point (100, 100).
    struct Step {
        enum class What {
            Press,
            Release,
            Motion,
            ClientMove,
            ClientLeftDown,
            ClientLeftUp,
            ClientRightDown,
            ClientRightUp
        };
        What what;
        Kind kind = Kind::Outside;
        int index = -1;
    };
    using What = Step::What;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Expected> expected;
        // Whether the menu is still active after the last step. The messages alone cannot tell: a
        // title clicked once and a title clicked twice both log a single WM_INITMENUPOPUP.
        bool tracked;  // afterwards
    };
    const Step pressFile = {What::Press, Kind::Title, 0};
    const Step releaseFile = {What::Release, Kind::Title, 0};
    const Expected openFile = {WM_INITMENUPOPUP, kSent | kLParam, 0, 0};
    const Expected openView = {WM_INITMENUPOPUP, kSent | kLParam, 0, 1};
    // The wParam holds the buttons down after the event: MK_LBUTTON for the press, 0 for the
    // release below.
    const Expected clientDown = {WM_LBUTTONDOWN, kPosted | kWParam | kLParam, MK_LBUTTON, MAKELPARAM(100, 100)};
    const Expected clientUp = {WM_LBUTTONUP, kPosted | kWParam | kLParam, 0, MAKELPARAM(100, 100)};
    // The high word of wParam is 0 for a command that comes from a menu; the low word is the
    // item's identifier.
    auto chosen = [](UINT command) { return Expected{WM_COMMAND, kPosted | kWParam, MAKEWPARAM(command, 0)}; };
    // Index 1 is the separator in File and the grayed Locked in View; a release on either keeps
    // the menu open. On the second click the press leaves the open title alone and the release
    // closes it, so openFile appears once. The move into the client area logs no WM_MOUSEMOVE, as
    // the menu still has the pointer then. The right click leaves no message at all, neither press
    // nor release.
    const Case cases[] = {
        {"press on a title, drag to an item, release there",
         {pressFile, {What::Motion, Kind::Item, 0}, {What::Motion, Kind::Item, 2}, {What::Release, Kind::Item, 2}},
         {openFile, chosen(kCommandQuit)},
         false},
        {"a click on a title, then a click on an item",
         {pressFile, releaseFile, {What::Press, Kind::Item, 0}, {What::Release, Kind::Item, 0}},
         {openFile, chosen(kCommandNew)},
         false},
        {"pressed on one item, released on another",
         {pressFile, releaseFile, {What::Press, Kind::Item, 0}, {What::Release, Kind::Item, 2}},
         {openFile, chosen(kCommandQuit)},
         false},
        {"press and release on the title: open, nothing chosen", {pressFile, releaseFile}, {openFile}, true},
        {"released on the separator",
         {pressFile, {What::Release, Kind::Item, 1}, {What::Release, Kind::DropDown}},
         {openFile},
         true},
        {"released on a grayed item",
         {{What::Press, Kind::Title, 1}, {What::Motion, Kind::Item, 1}, {What::Release, Kind::Item, 1}},
         {openView},
         true},
        {"dragged along the bar and released on the other title",
         {pressFile, {What::Motion, Kind::Title, 1}, {What::Release, Kind::Title, 1}},
         {openFile, openView},
         true},
        {"released outside the window: the menu is left", {pressFile, {What::Release}}, {openFile}, false},
        {"dragged into the client area and released there: the menu is left, the window gets the release",
         {pressFile, {What::ClientMove}, {What::ClientLeftUp}},
         {openFile, clientUp},
         false},
        {"a second click on the open title closes it when released",
         {pressFile, releaseFile, pressFile, releaseFile},
         {openFile},
         false},
        {"a left click in the client area: the menu is left, the window gets the click",
         {pressFile, releaseFile, {What::ClientLeftDown}, {What::ClientLeftUp}},
         {openFile, clientDown, clientUp},
         false},
        {"a right click in the client area: the menu is left, the click is the menu's",
         {pressFile, releaseFile, {What::ClientRightDown}, {What::ClientRightUp}},
         {openFile},
         false},
        {"a press outside the window", {pressFile, releaseFile, {What::Press}, {What::Release}}, {openFile}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        winlayer::headless::Activate();
        log = std::make_unique<MessageLog>();
        hwnd = CreateShown();
        for (const Step& step : c.steps) {
            // Built for every step but used only by the three Menu calls; the other steps pass
            // coordinates.
            const MenuHit hit = {step.kind, step.index};
            switch (step.what) {
            case What::Press: winlayer::headless::MenuPress(hit); break;
            case What::Release: winlayer::headless::MenuRelease(hit); break;
            case What::Motion: winlayer::headless::MenuMotion(hit); break;
            case What::ClientMove: winlayer::headless::PointerMotion(100, 100); break;
            case What::ClientLeftDown: winlayer::headless::LeftDown(100, 100); break;
            case What::ClientLeftUp: winlayer::headless::LeftUp(100, 100); break;
            case What::ClientRightDown: winlayer::headless::RightDown(100, 100); break;
            case What::ClientRightUp: winlayer::headless::RightUp(100, 100); break;
            }
        }
        // Closes the pass after all steps, so the pump delivers the whole gesture together instead
        // of step by step.
        winlayer::headless::EndPass();
        log->PumpAll();
        ExpectSequence(log->seen(), c.expected, c.what);
        EXPECT_EQ(View().active, c.tracked);
    }
}

// The menu takes the input: a right drag's capture ends with
// WM_CAPTURECHANGED (the menu's window takes it), so the drag cannot outlive
// F10 or a lone Alt, its release while the bar is selected and Escape.
TEST_F(MenuTrackingTest, TheMenuBarSelectedEndsARightDragsCapture) {
    for (const UINT menuKey : {UINT{VK_F10}, UINT{VK_MENU}}) {
        SCOPED_TRACE(menuKey == VK_F10 ? "F10" : "Alt");
        winlayer::headless::Activate();
        log = std::make_unique<MessageLog>();
        // Returns false in every case, so DefWindowProcA still handles the messages; without that
        // the menu key would not lead to WM_SYSCOMMAND. The capture is taken and released here as
        // a program dragging with the right button does.
        log->answer = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
            if (message == WM_RBUTTONDOWN) SetCapture(window);
            if (message == WM_RBUTTONUP) ReleaseCapture();
            return false;
        };
        // Created after the answer is set. CreateShown clears the recorded messages but keeps the
        // answer.
        hwnd = CreateShown();
        winlayer::headless::RightDown(50, 60);
        winlayer::headless::Key(menuKey, menuKey == VK_MENU);
        // Released while the bar is selected, so it is the menu's: the expected list has no
        // WM_RBUTTONUP, and the window's own ReleaseCapture does not run.
        winlayer::headless::RightUp(70, 80);
        winlayer::headless::Key(VK_ESCAPE);
        // A move after the menu is left shows whether the drag lives on: its wParam must be 0,
        // with no right button held.
        winlayer::headless::PointerMotion(90, 90);
        winlayer::headless::EndPass();
        log->PumpAll();
        // WM_CAPTURECHANGED names the window that gains the capture. Here that is hwnd itself,
        // since the menu tracks on behalf of the same window. It comes after WM_SYSCOMMAND, so
        // selecting the bar is what ends the drag.
        const std::vector<Expected> expected = {
            {WM_MOUSEMOVE, kPosted},
            {WM_RBUTTONDOWN, kPosted},
            {WM_SYSKEYDOWN, kPosted | kWParam, menuKey},
            {WM_SYSKEYUP, kPosted | kWParam, menuKey},
            {WM_SYSCOMMAND, kSent | kWParam, SC_KEYMENU},
            {WM_CAPTURECHANGED, kSent | kLParam, 0, reinterpret_cast<LPARAM>(hwnd)},
            {WM_KEYUP, kPosted | kWParam, VK_ESCAPE},
            {WM_MOUSEMOVE, kPosted | kWParam | kLParam, 0, MAKELPARAM(90, 90)},
        };
        ExpectSequence(log->seen(), expected, "right drag, menu key, release, Escape");
        // The layer's capture and the backend's pointer grab are separate states, and both must be
        // gone once the menu is left.
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(winlayer::headless::PointerCaptured());
        EXPECT_FALSE(View().active);
    }
}

// The window deactivated or hidden (minimised, another desktop shown):
// WM_CANCELMODE, whose default handling closes the menu; the keys that
// follow are the window's.
TEST_F(MenuTrackingTest, DeactivatedOrHiddenTheMenuIsCancelled) {
    // Both ways of losing the window must give the same messages, so one expected list serves the
    // two rounds.
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "deactivated");
        winlayer::headless::Activate();
        log = std::make_unique<MessageLog>();
        hwnd = CreateShown();
        // Opens View, position 1, which is the lParam expected in WM_INITMENUPOPUP.
        winlayer::headless::OpenMenu(1);
        if (hidden) winlayer::headless::Hide();
        else winlayer::headless::FocusAway();
        // Scripted in the same pass as the loss of the window. If the menu were still open it
        // would take this key, and the three Q messages would be missing.
        winlayer::headless::Key('Q');
        winlayer::headless::EndPass();
        log->PumpAll();
        const std::vector<Expected> expected = {
            {WM_INITMENUPOPUP, kSent | kLParam, 0, 1}, {WM_CANCELMODE, kSent},
            {WM_KEYDOWN, kPosted | kWParam, 'Q'},      {WM_CHAR, kPosted},
            {WM_KEYUP, kPosted | kWParam, 'Q'},
        };
        ExpectSequence(log->seen(), expected, "menu open, window deactivated or hidden, key");
        EXPECT_FALSE(View().active);
    }
}

TEST_F(MenuTrackingTest, MovingOverItemsHighlightsOnlyEnabledOnesAndOverTitlesSwitches) {
    // The button is not released in this test, so everything below happens within one drag.
    Pointer(MenuPointer::Press, MenuHit::Kind::Title, 1);
    Pointer(MenuPointer::Motion, MenuHit::Kind::Item, 0);
    EXPECT_EQ(View().hotItem, 0);
    Pointer(MenuPointer::Motion, MenuHit::Kind::Item, 1);
    // A grayed item also clears the highlight of the item left behind, rather than keeping Grid
    // hot.
    EXPECT_EQ(View().hotItem, -1) << "Locked is grayed";
    Pointer(MenuPointer::Motion, MenuHit::Kind::Title, 0);
    // Moving onto another title is enough to switch the drop-down; no new press is needed.
    EXPECT_EQ(View().dropDown, GetSubMenu(GetMenu(hwnd), 0));
    // View opens first, from the press, then File, from the move. The moves over items add no
    // messages.
    const std::vector<Expected> expected = {{WM_INITMENUPOPUP, kSent | kLParam, 0, 1},
                                            {WM_INITMENUPOPUP, kSent | kLParam, 0, 0}};
    ExpectSequence(log->seen(), expected, "switching along the bar");
}

}  // namespace
}  // namespace layer_test
