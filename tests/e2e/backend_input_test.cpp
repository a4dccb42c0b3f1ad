// The desktop backend's translation of X input into window messages, seen
// by a small Win32 program that prints every input message it receives.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "tests/support/key_echo.h"
#include "tests/support/pointer_cases.h"

#include <X11/keysym.h>

#include <sstream>

namespace e2e {
namespace {

// The lines printed, without paints and, unless asked for, without moves.
std::vector<std::string> Lines(const std::string& text, bool withMotion, bool withPaint = false) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!withMotion && line.rfind("WM_MOUSEMOVE", 0) == 0) continue;
        if (!withPaint && line == "WM_PAINT") continue;
        lines.push_back(line);
    }
    return lines;
}

class BackendInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session_.Start(MESSAGE_ECHO_EXE, "Message Echo")) << session_.Error(); }

    // Marks the end of what the test did: a click the program sees at (1, 1).
    std::vector<std::string> LinesUpToMarker(bool withMotion = false) {
        ClickClient(1, 1);
        EXPECT_TRUE(session_.WaitFor([&] { return Output().find("WM_LBUTTONUP 1 1 -\n") != std::string::npos; }));
        std::vector<std::string> lines = Lines(Output(), withMotion);
        const auto marker = std::find(lines.begin(), lines.end(), "WM_LBUTTONDOWN 1 1 L");
        lines.erase(marker, lines.end());
        return lines;
    }

    void ClickClient(int x, int y, unsigned button = 1) {
        session_.driver().Click(session_.client().x + x, session_.client().y + y, button);
    }

    std::string KeyLine(const char* message, unsigned vk, KeySym keysym, bool alt, bool previous) {
        const auto scan = static_cast<unsigned long>(session_.driver().KeycodeOf(keysym) - 8);
        return key_echo::Line(message, vk, 1, scan, alt, previous);
    }

    std::string Output() { return session_.program().StandardOutput(); }

    DesktopSession session_;
};

// The cases both backends are held to (pointer_cases.h), played one after
// another on one server; each step waits for what it must bring, so that
// moves are seen one by one, as in the table. At a scale above 1 each
// position of the table is the last screen pixel of the program's pixel, so
// that the division rounds down on both sides of the client area's corner.
void PlayPointerCases(DesktopSession& session, int scale) {
    using Kind = pointer_cases::Step::Kind;
    XDriver& driver = session.driver();
    const Rect client = session.client();
    auto output = [&] { return session.program().StandardOutput(); };
    auto onScreen = [scale](int position) { return position * scale + scale - 1; };
    for (const pointer_cases::Case& pointerCase : pointer_cases::PointerCases()) {
        SCOPED_TRACE(pointerCase.name);
        const std::size_t before = Lines(output(), true).size();
        std::size_t expected = before;
        for (const pointer_cases::Step& step : pointerCase.steps) {
            switch (step.kind) {
            case Kind::Move: driver.MoveTo(client.x + onScreen(step.x), client.y + onScreen(step.y)); break;
            case Kind::LeftDown: driver.Button(1, true); break;
            case Kind::LeftUp: driver.Button(1, false); break;
            case Kind::RightDown: driver.Button(3, true); break;
            case Kind::RightUp: driver.Button(3, false); break;
            case Kind::FocusAway: driver.Focus(driver.root()); break;
            }
            expected += step.seen.size();
            if (!step.seen.empty()) session.WaitFor([&] { return Lines(output(), true).size() >= expected; });
        }
        driver.Focus(session.window());
        // A click at (1, 1) ends the case: its three lines come after all of the case's.
        driver.Click(client.x + onScreen(1), client.y + onScreen(1));
        std::vector<std::string> all;
        EXPECT_TRUE(session.WaitFor([&] {
            all = Lines(output(), true);
            return all.size() >= expected + 3 && all.back() == "WM_LBUTTONUP 1 1 -";
        }));
        const std::vector<std::string> lines(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())),
            all.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, all.size())));
        EXPECT_EQ(lines, pointerCase.Lines());
    }
}

TEST_F(BackendInputTest, PointerCasesGiveTheMessagesOfTheTable) { PlayPointerCases(session_, 1); }

// At scale 2 the program sees the same messages, at the same positions.
TEST(ScaledBackendInputTest, PointerCasesGiveTheMessagesOfTheTable) {
    DesktopSession session(24, BarLayout::ChildWindow, "3840x2160");
    ASSERT_TRUE(session.Start(MESSAGE_ECHO_EXE, "Message Echo", {{"ONDREL_SCALE", "2"}})) << session.Error();
    ASSERT_EQ(session.client().width, 1280);
    PlayPointerCases(session, 2);
}

// Screen coordinates too are the program's: the screen's divided by the
// scale, rounded down (the window placed at odd ones).
TEST(ScaledBackendInputTest, AWheelNotchGivesTheScreenCoordinatesDividedByTheScale) {
    DesktopSession session(24, BarLayout::ChildWindow, "3840x2160");
    ASSERT_TRUE(session.Start(MESSAGE_ECHO_EXE, "Message Echo", {{"ONDREL_SCALE", "2"}})) << session.Error();
    ASSERT_TRUE(session.MoveWindowTo(101, 51)) << session.Error();
    const Rect client = session.client();
    session.driver().MoveTo(client.x + 601, client.y + 401);
    session.driver().Button(4, true);
    session.driver().Button(4, false);
    const std::string line = "WM_MOUSEWHEEL 120 " + std::to_string(client.x / 2 + 300) + " " +
                             std::to_string(client.y / 2 + 200) + " client 300 200\n";
    EXPECT_TRUE(
        session.WaitFor([&] { return session.program().StandardOutput().find("WM_MOUSEWHEEL") != std::string::npos; }));
    EXPECT_NE(session.program().StandardOutput().find(line), std::string::npos)
        << line << session.program().StandardOutput();
}

TEST_F(BackendInputTest, EachWheelNotchGivesOneMessageWithScreenCoordinates) {
    const Rect client = session_.client();
    session_.driver().MoveTo(client.x + 300, client.y + 200);
    session_.driver().Button(4, true);
    session_.driver().Button(4, false);
    session_.driver().Button(5, true);
    session_.driver().Button(5, false);
    const std::string at =
        " " + std::to_string(client.x + 300) + " " + std::to_string(client.y + 200) + " client 300 200";
    EXPECT_EQ(LinesUpToMarker(), (std::vector<std::string>{"WM_MOUSEWHEEL 120" + at, "WM_MOUSEWHEEL -120" + at}));
}

TEST_F(BackendInputTest, KeysGiveVirtualKeyCodesAndScanCodes) {
    struct Case {
        KeySym keysym;
        unsigned vk;
    };
    const Case cases[] = {{XK_a, 'A'}, {XK_q, 'Q'}, {XK_7, '7'}, {XK_Escape, 0x1B}, {XK_F1, 0x70}, {XK_Left, 0x25}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        session_.driver().Key(c.keysym);
        expected.push_back(KeyLine("WM_KEYDOWN", c.vk, c.keysym, false, false));
        expected.push_back(KeyLine("WM_KEYUP", c.vk, c.keysym, false, true));
    }
    // A capital letter is the same key.
    session_.driver().KeyDown(XK_Shift_L);
    session_.driver().Key(XK_a);
    session_.driver().KeyUp(XK_Shift_L);
    expected.push_back(KeyLine("WM_KEYDOWN", 0x10, XK_Shift_L, false, false));
    expected.push_back(KeyLine("WM_KEYDOWN", 'A', XK_a, false, false));
    expected.push_back(KeyLine("WM_KEYUP", 'A', XK_a, false, true));
    expected.push_back(KeyLine("WM_KEYUP", 0x10, XK_Shift_L, false, true));
    EXPECT_EQ(LinesUpToMarker(), expected);
}

// Under a layout without Latin letters the keys at the letters' places give
// the letters' codes, as on Windows; their keysyms are Cyrillic, Greek, Hebrew.
TEST_F(BackendInputTest, UnderANonLatinLayoutTheLetterKeysKeepTheirCodes) {
    // The places, taken under the US layout that the server starts with.
    std::vector<std::pair<KeyCode, unsigned>> letters;
    for (const char letter : {'P', 'D', 'C', 'Q', 'A'})
        letters.push_back({session_.driver().KeycodeOf(XK_a + (letter - 'A')), static_cast<unsigned>(letter)});
    std::vector<std::string> expected;
    for (const char* layout : {"ru", "gr", "il"}) {
        ChildProcess setLayout({"/bin/sh", "-c", std::string("exec setxkbmap ") + layout},
                               {{"DISPLAY", session_.server().display()}});
        ASSERT_EQ(setLayout.Wait(std::chrono::seconds(30)), 0) << layout << ": " << setLayout.StandardError();
        for (const auto& [code, vk] : letters) {
            session_.driver().KeyAt(code);
            const unsigned long scan = code - 8u;
            expected.push_back(key_echo::Line("WM_KEYDOWN", vk, 1, scan, false, false));
            expected.push_back(key_echo::Line("WM_KEYUP", vk, 1, scan, false, true));
        }
    }
    EXPECT_EQ(LinesUpToMarker(), expected);
}

TEST_F(BackendInputTest, KeysWithAltHeldAreSystemKeys) {
    session_.driver().KeyDown(XK_Alt_L);
    session_.driver().Key(XK_x);
    session_.driver().KeyUp(XK_Alt_L);
    EXPECT_EQ(LinesUpToMarker(), (std::vector<std::string>{KeyLine("WM_SYSKEYDOWN", 0x12, XK_Alt_L, true, false),
                                                           KeyLine("WM_SYSKEYDOWN", 'X', XK_x, true, false),
                                                           KeyLine("WM_SYSKEYUP", 'X', XK_x, true, true),
                                                           KeyLine("WM_SYSKEYUP", 0x12, XK_Alt_L, true, true)}));
}

TEST_F(BackendInputTest, AHeldKeyRepeatsItsKeyDown) {
    session_.driver().KeyDown(XK_d);
    // Held until the server's auto-repeat has delivered a repeat.
    const std::string repeat = KeyLine("WM_KEYDOWN", 'D', XK_d, false, true) + "\n";
    EXPECT_TRUE(session_.WaitFor([&] { return Output().find(repeat) != std::string::npos; }));
    session_.driver().KeyUp(XK_d);
    const std::vector<std::string> lines = LinesUpToMarker();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), KeyLine("WM_KEYDOWN", 'D', XK_d, false, false));
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i], KeyLine("WM_KEYDOWN", 'D', XK_d, false, true)) << "repeat " << i;
    EXPECT_EQ(lines.back(), KeyLine("WM_KEYUP", 'D', XK_d, false, true));
}

TEST_F(BackendInputTest, MenuOpensSwitchesAndChoosesOnlyEnabledItems) {
    const Rect file = session_.OpenMenu(0);
    const auto fileItems = session_.ItemRows(file);
    ASSERT_EQ(fileItems.size(), 2u) << "Open, Disabled (the separator is no text); " << session_.Error();
    // A click on the grayed item chooses nothing and leaves the drop-down open:
    // the program reads the pointer's moves after the click, and only over an
    // open drop-down's bar does a move switch drop-downs.
    session_.driver().Click(file.CentreX(), file.y + (fileItems[1].first + fileItems[1].second) / 2);

    // Moving along the bar switches drop-downs.
    const auto titles = session_.Titles();
    ASSERT_EQ(titles.size(), 2u);
    const Rect bar = session_.bar();
    session_.driver().MoveTo(bar.x + (titles[1].first + titles[1].second) / 2, bar.CentreY());
    ASSERT_TRUE(session_.WaitFor([&] { return Output().find("WM_INITMENUPOPUP 1\n") != std::string::npos; }))
        << "the click on the grayed item closed the drop-down";
    session_.driver().MoveTo(bar.x + (titles[0].first + titles[0].second) / 2, bar.CentreY());
    ASSERT_TRUE(session_.WaitFor([&] { return Lines(Output(), false).size() == 3; }));

    // The drop-down takes its items' size once the window procedure has seen WM_INITMENUPOPUP.
    Rect again;
    EXPECT_TRUE(session_.WaitFor([&] {
        const Window dropDown = session_.driver().FindDropDown();
        if (dropDown != 0) again = session_.driver().Geometry(dropDown);
        return dropDown != 0 && again.height == file.height;
    })) << "the File drop-down again";
    session_.driver().Click(again.CentreX(), again.y + (fileItems[0].first + fileItems[0].second) / 2);
    EXPECT_TRUE(session_.WaitFor([&] { return session_.driver().FindDropDown() == 0; }));
    EXPECT_EQ(LinesUpToMarker(), (std::vector<std::string>{"WM_INITMENUPOPUP 0", "WM_INITMENUPOPUP 1",
                                                           "WM_INITMENUPOPUP 0", "WM_COMMAND 100"}));
}

TEST_F(BackendInputTest, UncoveredClientAreaIsPaintedAgain) {
    ASSERT_TRUE(session_.WaitFor([&] { return Lines(Output(), false, true) == std::vector<std::string>{"WM_PAINT"}; }))
        << "the first paint";
    const Rect client = session_.client();
    session_.driver().CoverAndUncover({client.x + 100, client.y + 100, 200, 150});
    EXPECT_TRUE(session_.WaitFor([&] { return Lines(Output(), false, true).size() == 2; })) << Output();
    EXPECT_EQ(Lines(Output(), false, true), (std::vector<std::string>{"WM_PAINT", "WM_PAINT"}));
}

// The class hint names the program that made the window, not the layer's own.
TEST_F(BackendInputTest, WindowClassIsTheProgramsFileName) {
    EXPECT_EQ(session_.driver().TextProperty(session_.window(), "WM_CLASS"),
              std::string("message_echo\0Message_echo\0", 26));
}

TEST_F(BackendInputTest, CloseBoxClosesAndDestroysTheWindow) {
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(Lines(Output(), false), (std::vector<std::string>{"WM_CLOSE", "WM_DESTROY"}));
}

// A program without a command-line resource signs its messages with its file's name.
TEST(BackendStartTest, NoDisplayIsReportedUnderTheProgramsFileName) {
    ChildProcess::Environment environment = {{"DISPLAY", ":9417"}};
    AddTestEnvironment(environment);
    ChildProcess program({MESSAGE_ECHO_EXE}, environment);
    EXPECT_EQ(program.Wait(std::chrono::seconds(30)), 1);
    EXPECT_EQ(program.StandardError(), "message_echo: cannot open display \":9417\"\n");
}

}  // namespace
}  // namespace e2e
