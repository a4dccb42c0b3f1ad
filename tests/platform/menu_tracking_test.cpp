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

TEST(PlaceDropDownTest, BelowWhereItFitsElseAboveElseBesideNeverOverTheTitle) {
    struct Case {
        const char* what;
        RECT title;
        SIZE size;
        RECT screen;
        POINT at;
    };
    const RECT screen = {0, 0, 1024, 768};
    const Case cases[] = {
        {"below", {10, 0, 40, 20}, {100, 48}, screen, {10, 20}},
        {"exactly down to the bottom", {10, 700, 40, 720}, {100, 48}, screen, {10, 720}},
        {"above, one pixel short below", {10, 701, 40, 721}, {100, 48}, screen, {10, 653}},
        {"pulled in from the right edge", {1000, 0, 1020, 20}, {100, 48}, screen, {924, 20}},
        {"beside, right of the title", {10, 140, 40, 160}, {100, 200}, {0, 0, 1024, 300}, {40, 100}},
        {"beside, left of the title", {900, 140, 960, 160}, {100, 200}, {0, 0, 1024, 300}, {800, 100}},
        {"no room anywhere: below, cut off", {0, 140, 100, 160}, {100, 200}, {0, 0, 100, 300}, {0, 160}},
    };
    for (const Case& c : cases) {
        const POINT at = winlayer::PlaceDropDown(c.title, c.size, c.screen);
        EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(c.at.x, c.at.y)) << c.what;
    }
}

class MenuTrackingTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        hwnd = CreateShown();
    }
    void Pointer(MenuPointer what, MenuHit::Kind kind, int index = -1) {
        winlayer::NotifyMenuPointer(hwnd, what, winlayer::MouseButton::Left, MenuHit{kind, index});
        log->PumpAll();
    }
    // A key pressed and released, and what it made dispatched, as a program's loop does.
    void Key(UINT virtualKey) {
        winlayer::NotifyKey(hwnd, virtualKey, 0, true, virtualKey == VK_MENU);
        winlayer::NotifyKey(hwnd, virtualKey, 0, false, virtualKey == VK_MENU);
        log->PumpAll();
    }
    winlayer::MenuTrackingView View() const { return winlayer::MenuTrackingOf(hwnd); }
    HWND hwnd = nullptr;
};

constexpr UINT kClickInClient = 0;  // in a key script: a left click in the client area

// Keyboard mode: F10 or a lone Alt selects File; what the keys then do. A key
// release whose press the menu took is the window's once the menu is left.
TEST_F(MenuTrackingTest, KeyboardMode) {
    const Expected f10[] = {{WM_SYSKEYDOWN, kPosted | kWParam, VK_F10},
                            {WM_SYSKEYUP, kPosted | kWParam, VK_F10},
                            {WM_SYSCOMMAND, kSent | kWParam, SC_KEYMENU}};
    auto with = [&](std::initializer_list<Expected> rest) {
        std::vector<Expected> all(std::begin(f10), std::end(f10));
        all.insert(all.end(), rest);
        return all;
    };
    const Expected openFile = {WM_INITMENUPOPUP, kSent | kLParam, 0, 0};
    const Expected openView = {WM_INITMENUPOPUP, kSent | kLParam, 0, 1};
    const Expected returnUp = {WM_KEYUP, kPosted | kWParam, VK_RETURN};
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        std::vector<Expected> expected;
    };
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
        {"a click in the client area leaves and is not the window's",
         {VK_F10, kClickInClient, 'Q'},
         with({{WM_KEYDOWN, kPosted | kWParam, 'Q'}, {WM_CHAR, kPosted}, {WM_KEYUP, kPosted | kWParam, 'Q'}})},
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
        winlayer::headless::Activate();
        log = std::make_unique<MessageLog>();
        hwnd = CreateShown();
        for (UINT key : c.keys) {
            if (key == kClickInClient) {
                winlayer::NotifyButton(hwnd, winlayer::MouseButton::Left, true, 100, 100, 0);
                winlayer::NotifyButton(hwnd, winlayer::MouseButton::Left, false, 100, 100, MK_LBUTTON);
                log->PumpAll();
            } else {
                Key(key);
            }
        }
        ExpectSequence(log->seen(), c.expected, c.what);
        EXPECT_FALSE(View().active);
    }
}

// Keys typed right after F10, waiting when it selects the bar, are the menu's.
TEST_F(MenuTrackingTest, KeysWaitingBehindF10AreTheMenus) {
    for (UINT key : {UINT{VK_F10}, UINT{VK_DOWN}, UINT{VK_RETURN}, UINT{'Q'}}) {
        winlayer::NotifyKey(hwnd, key, 0, true, false);
        winlayer::NotifyKey(hwnd, key, 0, false, false);
    }
    log->PumpAll();
    const std::vector<Expected> expected = {
        {WM_SYSKEYDOWN, kPosted | kWParam, VK_F10},
        {WM_SYSKEYUP, kPosted | kWParam, VK_F10},
        {WM_SYSCOMMAND, kSent | kWParam, SC_KEYMENU},
        {WM_INITMENUPOPUP, kSent | kLParam, 0, 0},
        {WM_KEYUP, kPosted | kWParam, VK_RETURN},
        {WM_KEYDOWN, kPosted | kWParam, 'Q'},
        {WM_CHAR, kPosted},
        {WM_KEYUP, kPosted | kWParam, 'Q'},
        {WM_COMMAND, kPosted | kWParam, kCommandNew},
    };
    ExpectSequence(log->seen(), expected, "F10, Down, Return, Q typed at once");
    EXPECT_FALSE(View().active);
}

// Alt with another key between its press and release is Alt held, not the menu.
TEST_F(MenuTrackingTest, AltWithAnotherKeyDoesNotSelectTheMenuBar) {
    winlayer::NotifyKey(hwnd, VK_MENU, 0x38, true, true);
    winlayer::NotifyKey(hwnd, 'Q', 0x10, true, true);
    winlayer::NotifyKey(hwnd, 'Q', 0x10, false, true);
    winlayer::NotifyKey(hwnd, VK_MENU, 0x38, false, true);
    log->PumpAll();
    EXPECT_FALSE(View().active);
    for (const Seen& seen : log->seen()) EXPECT_NE(seen.message, WM_SYSCOMMAND);
}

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

// Pointer rules: what each sequence chooses, and whether the menu is still tracked.
TEST_F(MenuTrackingTest, OnlyAPressAndAReleaseOnTheSameItemChooseIt) {
    using Kind = MenuHit::Kind;
    struct Step {
        MenuPointer what;
        Kind kind;
        int index;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        UINT chosen;   // 0: nothing
        bool tracked;  // afterwards
    };
    const Step pressFile = {MenuPointer::Press, Kind::Title, 0};
    const Step releaseFile = {MenuPointer::Release, Kind::Title, 0};
    const Case cases[] = {
        {"a click on a title opens it", {pressFile, releaseFile}, 0, true},
        {"a click on an item chooses it",
         {pressFile, releaseFile, {MenuPointer::Press, Kind::Item, 0}, {MenuPointer::Release, Kind::Item, 0}},
         kCommandNew,
         false},
        {"the press that opened the menu, released on an item",
         {pressFile, {MenuPointer::Motion, Kind::Item, 2}, {MenuPointer::Release, Kind::Item, 2}},
         0,
         true},
        {"pressed on one item, released on another",
         {pressFile, releaseFile, {MenuPointer::Press, Kind::Item, 0}, {MenuPointer::Release, Kind::Item, 2}},
         0,
         true},
        {"a click on the separator",
         {pressFile, releaseFile, {MenuPointer::Press, Kind::Item, 1}, {MenuPointer::Release, Kind::Item, 1}},
         0,
         true},
        {"a second click on the open title closes it", {pressFile, releaseFile, pressFile, releaseFile}, 0, false},
        {"a press outside leaves", {pressFile, releaseFile, {MenuPointer::Press, Kind::Outside, -1}}, 0, false},
        {"a click on a grayed item",
         {{MenuPointer::Press, Kind::Title, 1},
          {MenuPointer::Release, Kind::Title, 1},
          {MenuPointer::Press, Kind::Item, 1},
          {MenuPointer::Release, Kind::Item, 1}},
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        winlayer::headless::Activate();
        log = std::make_unique<MessageLog>();
        hwnd = CreateShown();
        for (const Step& step : c.steps) Pointer(step.what, step.kind, step.index);
        UINT chosen = 0;
        for (const Seen& seen : log->seen())
            if (seen.message == WM_COMMAND) chosen = LOWORD(seen.wParam);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(View().active, c.tracked);
    }
}

TEST_F(MenuTrackingTest, MovingOverItemsHighlightsOnlyEnabledOnesAndOverTitlesSwitches) {
    Pointer(MenuPointer::Press, MenuHit::Kind::Title, 1);
    Pointer(MenuPointer::Motion, MenuHit::Kind::Item, 0);
    EXPECT_EQ(View().hotItem, 0);
    Pointer(MenuPointer::Motion, MenuHit::Kind::Item, 1);
    EXPECT_EQ(View().hotItem, -1) << "Locked is grayed";
    Pointer(MenuPointer::Motion, MenuHit::Kind::Title, 0);
    EXPECT_EQ(View().dropDown, GetSubMenu(GetMenu(hwnd), 0));
    const std::vector<Expected> expected = {{WM_INITMENUPOPUP, kSent | kLParam, 0, 1},
                                            {WM_INITMENUPOPUP, kSent | kLParam, 0, 0}};
    ExpectSequence(log->seen(), expected, "switching along the bar");
}

}  // namespace
}  // namespace layer_test
