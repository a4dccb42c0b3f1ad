// The desktop backend's menu bar driven by the keyboard and the pointer, seen
// by the message-echo program: its menu is File (Open, a separator, Disabled
// grayed) and View (Checked).
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "tests/support/key_echo.h"

#include <X11/keysym.h>

#include <sstream>

namespace e2e {
namespace {

// What the bar shows of a title.
enum class TitleLook { Plain, Selected, Open };

TitleLook LookOf(std::uint32_t pixel) {
    if (pixel == 0xFFFFFF) return TitleLook::Plain;
    return Red(pixel) > 0xDC ? TitleLook::Selected : TitleLook::Open;
}

bool IsItemHighlight(std::uint32_t p) { return Red(p) < 0xA0 && Green(p) > 0xB0 && Blue(p) > 0xE0; }

class MenuKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session_.Start(MESSAGE_ECHO_EXE, "Message Echo")) << session_.Error();
        titles_ = session_.Titles();
        ASSERT_EQ(titles_.size(), 2u) << "File, View";
        // Off the bar: its hover highlight would look like a selection.
        session_.driver().MoveTo(session_.client().x + 300, session_.client().y + 300);
    }

    // The look of the title at `index`, from a pixel of its box left of its text.
    TitleLook Look(std::size_t index) {
        const Rect bar = session_.bar();
        return LookOf(session_.driver().Capture({bar.x + titles_[index].first - 3, bar.CentreY(), 1, 1}).Pixel(0, 0));
    }
    bool AwaitLooks(TitleLook file, TitleLook view) {
        return session_.WaitFor([&] { return Look(0) == file && Look(1) == view; }, std::chrono::seconds(10));
    }
    bool AwaitDropDown(bool open) {
        return session_.WaitFor([&] { return (session_.driver().FindDropDown() != 0) == open; });
    }

    // The echo's lines that are not moves or paints.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::istringstream stream(session_.program().StandardOutput());
        for (std::string line; std::getline(stream, line);)
            if (line.rfind("WM_MOUSEMOVE", 0) != 0 && line != "WM_PAINT") lines.push_back(line);
        return lines;
    }
    bool AwaitLine(const std::string& line) {
        return session_.WaitFor([&] {
            const auto lines = Lines();
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }
    std::string KeyLine(const char* message, unsigned vk, KeySym keysym, bool alt, bool previous) {
        const auto scan = static_cast<unsigned long>(session_.driver().KeycodeOf(keysym) - 8);
        return key_echo::Line(message, vk, 1, scan, alt, previous);
    }

    DesktopSession session_;
    std::vector<std::pair<int, int>> titles_;
};

TEST_F(MenuKeyboardTest, F10SelectsFileDownOpensItReturnChoosesAndTheGrayedItemIsPassedOver) {
    XDriver& driver = session_.driver();
    driver.Key(XK_F10);
    ASSERT_TRUE(AwaitLooks(TitleLook::Selected, TitleLook::Plain)) << "F10 selected no title";
    driver.Key(XK_Down);
    ASSERT_TRUE(AwaitDropDown(true));
    EXPECT_EQ(Look(0), TitleLook::Open);
    driver.Key(XK_Down);  // past the separator and "Disabled", back to "Open"
    driver.Key(XK_Return);
    ASSERT_TRUE(AwaitLine("WM_COMMAND 100"));
    EXPECT_TRUE(AwaitDropDown(false));
    EXPECT_TRUE(AwaitLooks(TitleLook::Plain, TitleLook::Plain));
    ASSERT_TRUE(AwaitLine(KeyLine("WM_KEYUP", 0x0D, XK_Return, false, true)));
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{KeyLine("WM_SYSKEYDOWN", 0x79, XK_F10, false, false),
                                        KeyLine("WM_SYSKEYUP", 0x79, XK_F10, false, true), "WM_INITMENUPOPUP 0",
                                        "WM_COMMAND 100", KeyLine("WM_KEYUP", 0x0D, XK_Return, false, true)}));
}

TEST_F(MenuKeyboardTest, ALoneAltSelectsFileRightMovesReturnOpensAndChoosesEscapeStepsBack) {
    XDriver& driver = session_.driver();
    driver.Key(XK_Alt_L);
    ASSERT_TRUE(AwaitLooks(TitleLook::Selected, TitleLook::Plain)) << "a lone Alt selected no title";
    driver.Key(XK_Right);
    ASSERT_TRUE(AwaitLooks(TitleLook::Plain, TitleLook::Selected));
    driver.Key(XK_Return);
    ASSERT_TRUE(AwaitDropDown(true));
    driver.Key(XK_Escape);
    ASSERT_TRUE(AwaitDropDown(false));
    EXPECT_TRUE(AwaitLooks(TitleLook::Plain, TitleLook::Selected)) << "the first Escape leaves View selected";
    driver.Key(XK_Return);
    ASSERT_TRUE(AwaitDropDown(true));
    driver.Key(XK_Return);
    ASSERT_TRUE(AwaitLine("WM_COMMAND 200"));
    EXPECT_TRUE(AwaitDropDown(false));

    // Escape with only a title selected leaves the menu; the next key is the window's.
    driver.Key(XK_F10);
    ASSERT_TRUE(AwaitLooks(TitleLook::Selected, TitleLook::Plain));
    driver.Key(XK_Escape);
    ASSERT_TRUE(AwaitLooks(TitleLook::Plain, TitleLook::Plain));
    driver.Key(XK_a);
    EXPECT_TRUE(AwaitLine(KeyLine("WM_KEYDOWN", 'A', XK_a, false, false)));
}

TEST_F(MenuKeyboardTest, AClickInTheClientAreaLeavesTheMenuAndIsNotTheWindows) {
    XDriver& driver = session_.driver();
    driver.Key(XK_F10);
    ASSERT_TRUE(AwaitLooks(TitleLook::Selected, TitleLook::Plain));
    driver.Click(session_.client().x + 200, session_.client().y + 200);
    EXPECT_TRUE(AwaitLooks(TitleLook::Plain, TitleLook::Plain));
    driver.Click(session_.client().x + 100, session_.client().y + 50);
    ASSERT_TRUE(AwaitLine("WM_LBUTTONUP 100 50 -"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{KeyLine("WM_SYSKEYDOWN", 0x79, XK_F10, false, false),
                                                 KeyLine("WM_SYSKEYUP", 0x79, XK_F10, false, true),
                                                 "WM_LBUTTONDOWN 100 50 L", "WM_LBUTTONUP 100 50 -"}));
}

// An enabled item under the pointer is highlighted, a grayed one is not.
TEST_F(MenuKeyboardTest, AGrayedItemUnderThePointerIsNotHighlighted) {
    const Rect dropDown = session_.OpenMenu(0);
    const auto rows = session_.ItemRows(dropDown);
    ASSERT_EQ(rows.size(), 2u) << "Open, Disabled; " << session_.Error();
    XDriver& driver = session_.driver();
    auto highlighted = [&](std::size_t row) {
        const int y = dropDown.y + (rows[row].first + rows[row].second) / 2;
        return AnyNear(driver.Capture({dropDown.x + 4, y - 3, 3, 7}), 1, 3, 1, IsItemHighlight);
    };
    driver.MoveTo(dropDown.CentreX(), dropDown.y + (rows[0].first + rows[0].second) / 2);
    ASSERT_TRUE(session_.WaitFor([&] { return highlighted(0); })) << "Open is not highlighted";
    driver.MoveTo(dropDown.CentreX(), dropDown.y + (rows[1].first + rows[1].second) / 2);
    ASSERT_TRUE(session_.WaitFor([&] { return !highlighted(0); })) << "the move over Disabled was not seen";
    EXPECT_FALSE(highlighted(1));
}

}  // namespace
}  // namespace e2e
