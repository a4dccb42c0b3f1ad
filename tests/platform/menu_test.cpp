// Menus from the program's resource, their check marks and enabled states,
// icons and cursors, and what the core tells the backend.
#include "layer_fixture.h"
#include "test_resources.h"

#include "core/menu_model.h"
#include "headless/headless_backend.h"

namespace layer_test {
namespace {

using winlayer::MenuItems;

// Counts what the core tells the backend about menus and keeps the last window's parameters.
class RecordingBackend : public winlayer::headless::HeadlessBackend {
public:
    // Copies the parameters and then lets the headless backend make the window, so a test sees
    // what the core passed while windows still work as usual. Each new window overwrites the copy.
    winlayer::NativeWindow* CreateNativeWindow(const winlayer::NativeWindowParams& params) override {
        lastParams = params;
        return HeadlessBackend::CreateNativeWindow(params);
    }
    void MenuChanged(winlayer::NativeWindow*) override { ++menuChanges; }
    winlayer::NativeWindowParams lastParams;
    int menuChanges = 0;
};

// SetUp replaces the base version instead of calling it, because a recording backend has to be
// installed where the base would activate the plain one. The inherited TearDown still applies.
class MenuTest : public LayerTest {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. The test
        // only observes through it and must not delete it.
        backend = owned.get();
        winlayer::InstallBackend(std::move(owned));
        log = std::make_unique<MessageLog>();
    }
    RecordingBackend* backend = nullptr;
};

TEST_F(MenuTest, TheResourceMenuHasItsDropDownsAndStates) {
    const HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuId));
    ASSERT_NE(bar, nullptr);
    const auto titles = MenuItems(bar);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text, "File");
    EXPECT_EQ(titles[1].text, "View");
    EXPECT_EQ(titles[1].popup, GetSubMenu(bar, 1));

    const auto file = MenuItems(titles[0].popup);
    // A separator counts as an item, so New, the separator and Quit make three.
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0].text, "New");
    EXPECT_EQ(file[0].commandId, kCommandNew);
    EXPECT_TRUE(file[1].separator);
    EXPECT_EQ(file[2].commandId, kCommandQuit);

    const auto view = MenuItems(titles[1].popup);
    ASSERT_EQ(view.size(), 2u);
    // The check test further down relies on these starting states: the first item checked, the
    // second grayed.
    EXPECT_TRUE(view[0].checked);
    EXPECT_FALSE(view[0].grayed);
    EXPECT_TRUE(view[1].grayed);

    // A name made of "#" and digits stands for the numeric resource ID, here 101.
    EXPECT_NE(LoadMenuA(nullptr, "#101"), nullptr);
    EXPECT_EQ(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_TRUE(MenuItems(nullptr).empty());
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
}

// What a menu text shows, and which character is underlined, for every backend.
TEST(ShowMenuTextTest, AmpersandsMarkTheMnemonicOrStandForThemselves) {
    struct Case {
        const char* resource;
        const char* shown;
        // Index into the shown text, not the resource text, or -1 for none. "a&&&b" is read as a,
        // then "&&" for a literal ampersand, then "&b", which shows "a&b" with the mnemonic at 2.
        // In "&a&b" the first mark wins and the second is dropped.
        int mnemonic;
    };
    const Case cases[] = {
        {"File", "File", -1},    {"&File", "File", 0}, {"Save &As", "Save As", 5},
        {"A && B", "A & B", -1}, {"a&&&b", "a&b", 2},  {"&a&b", "ab", 0},
        {"end&", "end&", -1},    {"&&", "&", -1},      {"", "", -1},
    };
    for (const Case& c : cases) {
        const winlayer::ShownText shown = winlayer::ShowMenuText(c.resource);
        EXPECT_EQ(shown.text, c.shown) << c.resource;
        EXPECT_EQ(shown.mnemonic, c.mnemonic) << c.resource;
    }
}

TEST_F(MenuTest, CheckAndEnableByCommandSearchTheDropDownsAndReturnThePreviousState) {
    const HWND hwnd = Create();
    const HMENU bar = GetMenu(hwnd);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(backend->lastParams.menuBar, bar);
    // Taken after the window exists, so that notices from its creation do not count.
    const int changesBefore = backend->menuChanges;

    // The return value is the state before the call: the resource loads this item checked, so
    // unchecking it returns MF_CHECKED and the next call returns MF_UNCHECKED.
    EXPECT_EQ(CheckMenuItem(bar, kCommandGrid, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, kCommandGrid, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // No item has this command; the result is -1 as an unsigned value.
    EXPECT_EQ(CheckMenuItem(bar, 4242, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
    EXPECT_EQ(EnableMenuItem(bar, kCommandLocked, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, kCommandLocked, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED),
              static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(bar, 4242, MF_BYCOMMAND | MF_ENABLED), -1);
    EXPECT_EQ(EnableMenuItem(nullptr, kCommandLocked, MF_BYCOMMAND | MF_ENABLED), -1);

    // By position, in the drop-down itself.
    const HMENU view = GetSubMenu(bar, 1);
    // Position 1 is the item that was just grayed again. Its check mark and its grayed state are
    // independent, and GetMenuState below finds both on it by command from the bar.
    EXPECT_EQ(CheckMenuItem(view, 1, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    const auto items = MenuItems(view);
    EXPECT_TRUE(items[0].checked);
    EXPECT_TRUE(items[1].checked);
    EXPECT_TRUE(items[1].grayed);
    EXPECT_EQ(GetMenuState(bar, kCommandLocked, MF_BYCOMMAND), MF_CHECKED | MF_GRAYED | MF_DISABLED);

    // Every change that took place was told to the backend, so that it redraws.
    EXPECT_EQ(backend->menuChanges - changesBefore, 5);

    DestroyWindow(hwnd);
    EXPECT_EQ(GetMenuItemCount(bar), -1);  // the window's menu goes with it
}

TEST_F(MenuTest, IconsAndCursorsLoadFromTheResourcesOrTheSystemsStock) {
    const HINSTANCE module = GetModuleHandleA(nullptr);
    const HICON icon = LoadIconA(module, MAKEINTRESOURCEA(kIconId));
    ASSERT_NE(icon, nullptr);
    // Loading the same icon again gives the same handle.
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(kIconId)), icon);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    // With a module given, the name is looked up in the program's own resources, which have no
    // such cursor; the stock needs a null module.
    EXPECT_EQ(LoadCursorA(module, IDC_ARROW), nullptr);

    // The class's icon reaches the native window.
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = module;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = "WithIcon";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    ASSERT_NE(CreateWindowExA(0, "WithIcon", "icon", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr, module, nullptr),
              nullptr);
    ASSERT_EQ(backend->lastParams.icons.size(), 1u);
    const winlayer::IconImage& image = backend->lastParams.icons[0];
    EXPECT_EQ(image.width, 2);
    // Pixels are 0xAARRGGBB, row by row: opaque red and green, then opaque blue and a fully
    // transparent one.
    EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u}));
    // Neither the class nor the call names a menu, so the core passes none.
    EXPECT_EQ(backend->lastParams.menuBar, nullptr);
}

}  // namespace
}  // namespace layer_test
