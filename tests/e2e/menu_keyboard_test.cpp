// The desktop backend's menu bar driven by the keyboard and the pointer, seen
// by the message-echo program: its menu is File (Open, a separator, Disabled
// grayed) and View (Checked, its C the mnemonic).
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "tests/support/key_echo.h"

#include <X11/keysym.h>

#include <functional>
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

TEST_F(MenuKeyboardTest, AClickInTheClientAreaLeavesTheMenuAndIsTheWindows) {
    XDriver& driver = session_.driver();
    driver.Key(XK_F10);
    ASSERT_TRUE(AwaitLooks(TitleLook::Selected, TitleLook::Plain));
    driver.Click(session_.client().x + 200, session_.client().y + 200);
    EXPECT_TRUE(AwaitLooks(TitleLook::Plain, TitleLook::Plain));
    ASSERT_TRUE(AwaitLine("WM_LBUTTONUP 200 200 -"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{KeyLine("WM_SYSKEYDOWN", 0x79, XK_F10, false, false),
                                                 KeyLine("WM_SYSKEYUP", 0x79, XK_F10, false, true),
                                                 "WM_LBUTTONDOWN 200 200 L", "WM_LBUTTONUP 200 200 -"}));
}

// The pointer's ways through the menu, as Win32 has them, each case ended
// with the menu closed: what the window sees, moves and paints left out.
TEST_F(MenuKeyboardTest, PointerSequencesGiveTheMessagesOfTheCoresTable) {
    XDriver& driver = session_.driver();
    const Rect client = session_.client();
    auto itemY = [&](const Rect& dropDown, std::size_t row) {
        const auto rows = session_.ItemRows(dropDown);
        EXPECT_EQ(rows.size(), 2u) << "Open, Disabled";
        return rows.size() > row ? dropDown.y + (rows[row].first + rows[row].second) / 2 : dropDown.y;
    };
    auto escapeIfOpen = [&] {
        if (!AwaitDropDown(true)) return;
        driver.Key(XK_Escape);
        AwaitDropDown(false);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> seen;
    };
    const std::string escapeUp = KeyLine("WM_KEYUP", 0x1B, XK_Escape, false, true);
    const Case cases[] = {
        {"press on File, drag to Open, release there",
         [&] {
             const Rect dropDown = session_.OpenMenu(0, true);
             driver.MoveTo(dropDown.CentreX(), itemY(dropDown, 0));
             driver.Button(1, false);
         },
         {"WM_INITMENUPOPUP 0", "WM_COMMAND 100"}},
        {"a click on File, a click on Open",
         [&] {
             const Rect dropDown = session_.OpenMenu(0);
             driver.Click(dropDown.CentreX(), itemY(dropDown, 0));
         },
         {"WM_INITMENUPOPUP 0", "WM_COMMAND 100"}},
        {"press and release on File: still open",
         [&] {
             session_.OpenMenu(0);
             EXPECT_TRUE(AwaitDropDown(true));
             escapeIfOpen();
         },
         {"WM_INITMENUPOPUP 0", escapeUp}},
        {"released on the grayed item: still open",
         [&] {
             const Rect dropDown = session_.OpenMenu(0, true);
             driver.MoveTo(dropDown.CentreX(), itemY(dropDown, 1));
             driver.Button(1, false);
             EXPECT_TRUE(AwaitDropDown(true));
             escapeIfOpen();
         },
         {"WM_INITMENUPOPUP 0", escapeUp}},
        {"dragged into the client area and released there",
         [&] {
             session_.OpenMenu(0, true);
             driver.MoveTo(client.x + 300, client.y + 300);
             driver.Button(1, false);
             EXPECT_TRUE(AwaitDropDown(false));
         },
         {"WM_INITMENUPOPUP 0", "WM_LBUTTONUP 300 300 -"}},
        {"open, then a click in the client area",
         [&] {
             session_.OpenMenu(1);
             driver.Click(client.x + 200, client.y + 150);
             EXPECT_TRUE(AwaitDropDown(false));
         },
         {"WM_INITMENUPOPUP 1", "WM_LBUTTONDOWN 200 150 L", "WM_LBUTTONUP 200 150 -"}},
        {"open, then a right click in the client area",
         [&] {
             session_.OpenMenu(1);
             driver.Click(client.x + 200, client.y + 150, 3);
             EXPECT_TRUE(AwaitDropDown(false));
         },
         {"WM_INITMENUPOPUP 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = Lines().size();
        c.act();
        // A click clear of the drop-downs ends the case, once the menu has closed.
        EXPECT_TRUE(AwaitDropDown(false));
        driver.Click(client.x + 600, client.y + 400);
        ASSERT_TRUE(session_.WaitFor([&] {
            const auto lines = Lines();
            return lines.size() > before + 1 && lines.back() == "WM_LBUTTONUP 600 400 -";
        })) << session_.program().StandardOutput();
        const auto lines = Lines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end() - 2),
                  c.seen);
    }
}

// F10 during a right drag: the menu takes the input and the drag's capture
// ends; the release while the bar is selected and Escape leave no drag behind.
TEST_F(MenuKeyboardTest, F10DuringARightDragEndsItsCapture) {
    XDriver& driver = session_.driver();
    const Rect client = session_.client();
    driver.MoveTo(client.x + 300, client.y + 300);
    driver.Button(3, true);
    driver.MoveTo(client.x + 310, client.y + 310);
    driver.Key(XK_F10);
    ASSERT_TRUE(AwaitLooks(TitleLook::Selected, TitleLook::Plain));
    driver.MoveTo(client.x + 320, client.y + 320);
    driver.Button(3, false);
    driver.Key(XK_Escape);
    ASSERT_TRUE(AwaitLooks(TitleLook::Plain, TitleLook::Plain));
    driver.MoveTo(client.x + 330, client.y + 330);
    // No button held, no capture: a move seen over the client area, as any move.
    EXPECT_TRUE(session_.WaitFor(
        [&] { return session_.program().StandardOutput().find("WM_MOUSEMOVE 330 330 -\n") != std::string::npos; }));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "WM_RBUTTONDOWN 300 300 R", KeyLine("WM_SYSKEYDOWN", 0x79, XK_F10, false, false),
                           KeyLine("WM_SYSKEYUP", 0x79, XK_F10, false, true), "WM_CAPTURECHANGED self",
                           KeyLine("WM_KEYUP", 0x1B, XK_Escape, false, true)}));
}

// The mnemonic that the menu model gives is underlined: below the text's
// first letter only.
TEST_F(MenuKeyboardTest, TheMnemonicIsUnderlined) {
    const Rect dropDown = session_.OpenMenu(1);
    const Image image = session_.driver().Capture(dropDown);
    const auto rows = DarkRuns(image, false, 4);
    ASSERT_EQ(rows.size(), 1u) << "Checked; " << session_.Error();
    // The text, right of the check mark's gutter.
    int textLeft = image.width;
    int textRight = -1;
    for (int y = rows[0].first; y < rows[0].second; ++y)
        for (int x = 26; x < image.width - 1; ++x)
            if (IsDark(image.Pixel(x, y))) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            }
    std::vector<int> underline;
    for (int x = 26; x < image.width - 1; ++x)
        if (IsDark(image.Pixel(x, rows[0].second))) underline.push_back(x);
    ASSERT_FALSE(underline.empty()) << "nothing below the text";
    EXPECT_GE(underline.front(), textLeft - 2) << "left of the C, beyond its side bearing";
    EXPECT_LT(underline.back(), textLeft + (textRight - textLeft) / 4) << "wider than the C";
    session_.driver().Key(XK_Escape);
    EXPECT_TRUE(AwaitDropDown(false));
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
