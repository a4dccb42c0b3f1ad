// The real program on Xvfb under a window manager (Debian's openbox): what
// the window manager does to the window, with a drop-down open.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "tests/support/curve_window.h"
#include "tests/support/transcript.h"

#include <X11/keysym.h>

#include <functional>
#include <memory>

namespace e2e {
namespace {

class WindowManagerTest : public ::testing::Test {
protected:
    // The window manager comes after the window, and takes it over as it starts.
    void SetUp() override {
        ASSERT_TRUE(session_.Start(ONDREL_EXE, kTitle)) << session_.Error();
        ChildProcess::Environment environment = {{"DISPLAY", session_.server().display()}};
        windowManager_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/openbox", "--sm-disable"},
                                                       environment, OutputTarget{OutputTarget::Kind::Pipe, "", 0});
        XDriver& driver = session_.driver();
        ASSERT_TRUE(session_.WaitFor([&] {
            return !driver.Property(session_.window(), "_NET_FRAME_EXTENTS").empty() &&
                   driver.Viewable(session_.window()) && session_.FindClientAndBar() && session_.Titles().size() == 3;
        })) << "openbox did not take the window over: " << windowManager_->StandardError();
    }

    bool DropDownShown() { return session_.driver().FindDropDown() != 0; }

    DesktopSession session_;
    std::unique_ptr<ChildProcess> windowManager_;
};

// Minimised, or left on another desktop, the window's drop-down closes
// (WM_CANCELMODE); back again, the keys are the window's: P prints its
// listing, an empty line.
TEST_F(WindowManagerTest, MinimisedOrOnAnotherDesktopTheMenuIsCancelled) {
    XDriver& driver = session_.driver();
    const Window window = session_.window();
    struct Case {
        const char* what;
        std::function<void()> away;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"minimised", [&] { driver.Iconify(window); }, [&] { driver.Restore(window); }},
        {"another desktop", [&] { driver.ShowDesktop(1); }, [&] { driver.ShowDesktop(0); }},
    };
    std::string expected = StartupOutput() + kFirstPassLine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(session_.OpenMenu(kAlgorithmMenu).height, 0) << session_.Error();
        c.away();
        EXPECT_TRUE(session_.WaitFor([&] { return !DropDownShown(); })) << "the drop-down stayed on the screen";
        c.back();
        ASSERT_TRUE(session_.WaitFor([&] {
            return driver.Viewable(window) && session_.FindClientAndBar() && session_.Titles().size() == 3;
        })) << "the window did not come back";
        EXPECT_FALSE(DropDownShown());
        driver.Focus(window);
        driver.Key(XK_p);
        expected += "\n";
        EXPECT_TRUE(session_.WaitFor([&] { return session_.program().StandardOutput() == expected; }))
            << "the key P was swallowed: " << session_.program().StandardOutput();
    }
    EXPECT_EQ(session_.CloseAndWait(), 0);
    EXPECT_EQ(session_.program().StandardOutput(), expected + ShutdownOutput());
}

}  // namespace
}  // namespace e2e
