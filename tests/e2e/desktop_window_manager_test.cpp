// The real program among other clients of its X server: a window manager
// (openbox) that comes and goes, and a program that destroys its window.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "tests/support/curve_window.h"
#include "tests/support/transcript.h"

#include <X11/keysym.h>

#include <signal.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A window manager (openbox unless named) on the session's server, started
// once the program's window shows, so that it frames the window as it starts
// (a window mapped while it is still starting up may stay unmanaged), and
// killed as a crash would end it.
class WindowManager {
public:
    explicit WindowManager(DesktopSession& session, const std::string& name = "openbox") : session_(session) {
        // The shell finds it on the PATH; a child process is started from a path.
        const ChildProcess::Environment environment = {{"DISPLAY", session.server().display()}};
        process_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", "exec " + name}, environment);
    }
    // Waits until the window is framed (reparented away from the root) or, after a crash, back on the root.
    bool Framed(bool framed) {
        XDriver& driver = session_.driver();
        return session_.WaitFor([&] {
            const Window parent = driver.Parent(session_.window());
            return parent != 0 && (parent != driver.root()) == framed && driver.Viewable(session_.window()) &&
                   session_.FindClientAndBar();
        });
    }
    void Crash() { process_.reset(); }
    // The window manager `name` once it frames the session's window; none for
    // an empty name, or when it did not frame the window.
    static std::unique_ptr<WindowManager> FramingUnder(DesktopSession& session, const std::string& name) {
        if (name.empty()) return nullptr;
        auto manager = std::make_unique<WindowManager>(session, name);
        if (!manager->Framed(true)) return nullptr;
        return manager;
    }

private:
    DesktopSession& session_;
    std::unique_ptr<ChildProcess> process_;
};

// Lines of the standard error that came more than once.
std::string RepeatedLines(const std::string& text) {
    std::istringstream lines(text);
    std::set<std::string> seen;
    std::string repeated;
    for (std::string line; std::getline(lines, line);)
        if (!seen.insert(line).second) repeated += line + "\n";
    return repeated;
}

// The program's window under its menu bar, into which it draws.
Window ClientWindow(DesktopSession& session) {
    XDriver& driver = session.driver();
    for (Window child : driver.Children(session.window())) {
        const Rect rect = driver.Geometry(child);
        if (rect.width == session.client().width && rect.height == session.client().height) return child;
    }
    return 0;
}

// Destroying the window from another program (xdotool windowclose, a session
// manager) ends the run as closing it does: its shutdown lines, exit 0; so
// does destroying the window it draws into. The window's requests that failed
// before the program heard of it are reported once each, not for ever.
TEST(DesktopWindowManagerTest, AnotherProgramDestroyingTheWindowEndsTheRunThroughItsShutdown) {
    struct Case {
        const char* what;
        bool managed;
        bool clientOnly;
    };
    const Case cases[] = {
        {"without a window manager", false, false},
        {"under openbox", true, false},
        {"the window it draws into, alone", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopSession session;
        ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
        std::unique_ptr<WindowManager> manager;
        if (c.managed) {
            manager = std::make_unique<WindowManager>(session);
            ASSERT_TRUE(manager->Framed(true)) << "openbox did not frame the window";
        }
        ASSERT_TRUE(session.PlaceControlPoint(200, 200)) << session.Error();
        const Window target = c.clientOnly ? ClientWindow(session) : session.window();
        ASSERT_NE(target, 0u);
        session.driver().DestroyWindow(target);
        EXPECT_EQ(session.program().Wait(30s), 0);
        EXPECT_EQ(session.program().StandardOutput(), StartupOutput() + kFirstPassLine + ShutdownOutput());
        EXPECT_EQ(RepeatedLines(session.program().StandardError()), "");
    }
}

// When the window manager dies, the X server gives the window back to the
// root window; the program goes on as before: keys, clicks, menus, the close box.
TEST(DesktopWindowManagerTest, TheWindowManagerDyingLeavesTheProgramWorking) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    WindowManager manager(session);
    ASSERT_TRUE(manager.Framed(true)) << "openbox did not frame the window";
    manager.Crash();
    ASSERT_TRUE(manager.Framed(false)) << "the window did not return to the root";
    XDriver& driver = session.driver();
    driver.Focus(session.window());

    const std::string before = session.program().StandardOutput();
    driver.Key(XK_p);  // no points yet: an empty line
    EXPECT_TRUE(session.WaitFor([&] { return session.program().StandardOutput() == before + "\n"; }));
    EXPECT_TRUE(session.PlaceControlPoint(300, 300)) << session.Error();
    EXPECT_GT(session.OpenMenu(1).height, 0) << session.Error();
    driver.Key(XK_Escape);
    EXPECT_TRUE(session.WaitFor([&] { return driver.FindDropDown() == 0; }));
    EXPECT_EQ(session.CloseAndWait(), 0);
    EXPECT_EQ(session.program().StandardOutput(), before + "\n" + ShutdownOutput());
    EXPECT_EQ(session.program().StandardError(), "");
}

// Minimised, or left on another desktop, the window's drop-down closes
// (WM_CANCELMODE); back again, the keys are the window's: P prints its
// listing, an empty line.
TEST(DesktopWindowManagerTest, MinimisedOrOnAnotherDesktopTheMenuIsCancelled) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    WindowManager windowManager(session);
    ASSERT_TRUE(windowManager.Framed(true));
    XDriver& driver = session.driver();
    const Window window = session.window();
    auto backAndDrawn = [&] {
        return session.WaitFor(
            [&] { return driver.Viewable(window) && session.FindClientAndBar() && session.Titles().size() == 3; });
    };
    ASSERT_TRUE(backAndDrawn());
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
        ASSERT_GT(session.OpenMenu(kAlgorithmMenu).height, 0) << session.Error();
        c.away();
        EXPECT_TRUE(session.WaitFor([&] { return driver.FindDropDown() == 0; })) << "the drop-down stayed";
        c.back();
        ASSERT_TRUE(backAndDrawn()) << "the window did not come back";
        EXPECT_EQ(driver.FindDropDown(), 0u);
        driver.Focus(window);
        driver.Key(XK_p);
        expected += "\n";
        EXPECT_TRUE(session.WaitFor([&] { return session.program().StandardOutput() == expected; }))
            << "the key P was swallowed: " << session.program().StandardOutput();
    }
    EXPECT_EQ(session.CloseAndWait(), 0);
    EXPECT_EQ(session.program().StandardOutput(), expected + ShutdownOutput());
}

// Minimised, the window draws nothing, yet a signal to end still closes it
// through the normal shutdown, at once.
TEST(DesktopWindowManagerTest, MinimisedTheProgramStillEndsOnASignal) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    WindowManager windowManager(session);
    ASSERT_TRUE(windowManager.Framed(true));
    XDriver& driver = session.driver();
    driver.Iconify(session.window());
    ASSERT_TRUE(session.WaitFor([&] { return !driver.Viewable(session.window()); })) << "not minimised";
    kill(session.program().pid(), SIGTERM);
    EXPECT_EQ(session.program().Wait(5s), 0);
    EXPECT_EQ(session.program().StandardOutput(), StartupOutput() + kFirstPassLine + ShutdownOutput());
}

// An Alt is alone only when nothing came between its press and its release.
// Another program's grab between them (the window manager moving the window
// on Alt+drag, taking Alt+Tab) leaves the bar unselected, so the keys that
// follow are the window's; a lone Alt after it selects the bar again, which
// then takes the keys until Escape.
TEST(DesktopWindowManagerTest, AnAltThatAnotherProgramTookInBetweenSelectsNoMenu) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
    WindowManager windowManager(session);
    ASSERT_TRUE(windowManager.Framed(true));
    XDriver& driver = session.driver();
    driver.Focus(session.window());
    std::string expected = StartupOutput() + kFirstPassLine;
    auto printed = [&](const std::string& more) {
        expected += more;
        return session.WaitFor([&] { return session.program().StandardOutput() == expected; }, 10s);
    };
    const struct {
        const char* what;
        std::function<void()> between;
    } cases[] = {
        {"Alt+drag moves the window",
         [&] {
             const Rect client = session.client();
             driver.MoveTo(client.CentreX(), client.CentreY());
             driver.Button(1, true);
             driver.MoveTo(client.CentreX() + 40, client.CentreY() + 30);
             driver.MoveTo(client.CentreX() + 60, client.CentreY() + 50);
             driver.Button(1, false);
         }},
        {"Alt+Tab taken by another program",
         [&] {
             driver.GrabKeyboard(true);
             driver.Key(XK_Tab);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.KeyDown(XK_Alt_L);
        c.between();
        driver.KeyUp(XK_Alt_L);
        driver.GrabKeyboard(false);
        // The window manager settles the focus after the grab in its own time:
        // the keys below are typed once the window holds it.
        const auto focused = [&] {
            driver.Focus(session.window());
            return session.WaitFor([&] { return driver.HasFocus(session.window()); });
        };
        ASSERT_TRUE(focused());
        driver.Key(XK_p);
        EXPECT_TRUE(printed("\n")) << "key P was swallowed: " << session.program().StandardOutput();
        // A lone Alt now: the bar takes P; Escape gives the keys back.
        ASSERT_TRUE(focused());
        driver.Key(XK_Alt_L);
        driver.Key(XK_p);
        driver.Key(XK_Escape);
        driver.Key(XK_d);
        EXPECT_TRUE(printed("Number of display points: 0\n"))
            << (driver.HasFocus(session.window()) ? "" : "(the window lost the focus) ")
            << session.program().StandardOutput();
        ASSERT_TRUE(session.FindClientAndBar());
    }
    EXPECT_EQ(session.CloseAndWait(), 0);
}

// Another program resizes the fixed-size window, and the window manager lets
// it (twm does, as does a server without one): the window asks back for its
// size, and the client area is 640 x 480 again.
TEST(DesktopWindowManagerTest, AResizeByAnotherProgramIsUndone) {
    for (const char* manager : {"", "twm"}) {
        SCOPED_TRACE(*manager != '\0' ? manager : "no window manager");
        DesktopSession session;
        ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
        const std::unique_ptr<WindowManager> windowManager = WindowManager::FramingUnder(session, manager);
        ASSERT_TRUE(*manager == '\0' || windowManager) << manager << " did not frame the window";
        XDriver& driver = session.driver();
        const Rect before = driver.Geometry(session.window());
        driver.ResizeWindow(session.window(), 300, 200);
        // A window manager applies it when it gets to it; the window may ask back before it is seen.
        session.WaitFor([&] { return driver.Geometry(session.window()).width == 300; }, 3s);
        EXPECT_TRUE(session.WaitFor([&] {
            const Rect now = driver.Geometry(session.window());
            return now.width == before.width && now.height == before.height && session.FindClientAndBar() &&
                   session.client().width == 640 && session.client().height == 480;
        })) << "the window stayed cut";
        ASSERT_TRUE(session.PlaceControlPoint(600, 420)) << session.Error();
        EXPECT_EQ(session.CloseAndWait(), 0);
    }
}

// Another program moves the window while a drop-down is open: the menu
// closes, under a window manager as without one, and the keys are the
// window's again (P prints its empty listing).
TEST(DesktopWindowManagerTest, MovingTheWindowClosesItsOpenMenu) {
    for (const char* manager : {"", "openbox", "twm"}) {
        SCOPED_TRACE(*manager != '\0' ? manager : "no window manager");
        DesktopSession session;
        ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();
        const std::unique_ptr<WindowManager> windowManager = WindowManager::FramingUnder(session, manager);
        ASSERT_TRUE(*manager == '\0' || windowManager) << manager << " did not frame the window";
        XDriver& driver = session.driver();
        ASSERT_TRUE(session.WaitFor([&] { return session.FindClientAndBar() && session.Titles().size() == 3; }));
        ASSERT_GT(session.OpenMenu(kAlgorithmMenu).height, 0) << session.Error();
        const Rect before = driver.Geometry(session.window());
        driver.MoveWindow(session.window(), before.x + 120, before.y + 90);
        EXPECT_TRUE(session.WaitFor([&] { return driver.Geometry(session.window()).x != before.x; }))
            << "the window did not move";
        EXPECT_TRUE(session.WaitFor([&] { return driver.FindDropDown() == 0; })) << "the drop-down stayed behind";
        driver.Focus(session.window());
        driver.Key(XK_p);
        const std::string expected = StartupOutput() + kFirstPassLine + "\n";
        EXPECT_TRUE(session.WaitFor([&] { return session.program().StandardOutput() == expected; }))
            << "the key P was swallowed: " << session.program().StandardOutput();
        EXPECT_EQ(session.CloseAndWait(), 0);
    }
}

}  // namespace
}  // namespace e2e
