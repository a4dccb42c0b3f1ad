// The real program under a storm of synthetic X events: client messages of
// every type and format, configure events of absurd sizes, exposes, crossing
// and focus events, buttons, keys and motion at extreme coordinates, all sent
// straight to its windows. Afterwards it must still draw, answer a click with
// a point and close with its normal shutdown lines. The storm is seeded, so a
// failure repeats.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr char kTitle[] = "Ondrel Project 1 (640x480) - Vantrigg -";
constexpr int kStormEvents = 4000;
constexpr int kEventsPerSync = 50;

// Coordinates where 16-bit wire values and signed client positions go wrong.
constexpr int kExtremes[] = {SHRT_MIN, SHRT_MIN + 1, -640, -1, 0, 1, 639, 640, 641, 479, 480, SHRT_MAX, USHRT_MAX};

class EventStorm {
public:
    EventStorm(const std::string& display, Window frame, std::vector<Window> targets)
        : display_(XOpenDisplay(display.c_str())), frame_(frame), targets_(std::move(targets)) {
        if (display_ == nullptr) return;
        for (const char* name : {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "_NET_WM_STATE",
                                 "WM_CHANGE_STATE", "_NET_WM_SYNC_REQUEST", "XdndEnter", "_XEMBED", "UTF8_STRING"})
            atoms_.push_back(XInternAtom(display_, name, False));
        protocols_ = atoms_[0];
        deleteWindow_ = atoms_[1];
        f4_ = XKeysymToKeycode(display_, XK_F4);
        f10_ = XKeysymToKeycode(display_, XK_F10);
        for (KeySym alt : {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R})
            altKeys_.push_back(XKeysymToKeycode(display_, alt));
    }
    EventStorm(const EventStorm&) = delete;
    EventStorm& operator=(const EventStorm&) = delete;
    ~EventStorm() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    bool Connected() const { return display_ != nullptr; }

    void Run(std::uint32_t seed, int count) {
        random_.seed(seed);
        for (int i = 0; i < count; ++i) {
            XEvent event = Random();
            XSendEvent(display_, event.xany.window, False, NoEventMask, &event);
            if (i % kEventsPerSync == 0) XSync(display_, False);
        }
        // Buttons that the storm left down go up inside the client area.
        for (unsigned button : {Button1, Button2, Button3}) {
            XEvent release = Pointer(ButtonRelease, targets_[0]);
            release.xbutton.button = button;
            release.xbutton.x = 10;
            release.xbutton.y = 10;
            XSendEvent(display_, targets_[0], False, NoEventMask, &release);
        }
        XSync(display_, False);
    }

private:
    std::uint32_t Next() { return static_cast<std::uint32_t>(random_()); }
    int Coordinate() {
        return Next() % 2 == 0 ? kExtremes[Next() % std::size(kExtremes)] : static_cast<int>(Next() % 700);
    }
    Window Target() { return targets_[Next() % targets_.size()]; }

    XEvent Pointer(int type, Window window) {
        XEvent event{};
        event.type = type;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display_);
        event.xbutton.x = Coordinate();
        event.xbutton.y = Coordinate();
        event.xbutton.x_root = Coordinate();
        event.xbutton.y_root = Coordinate();
        event.xbutton.state = Next() & (Button1Mask | Button2Mask | Button3Mask | ShiftMask | ControlMask);
        event.xbutton.same_screen = True;
        return event;
    }

    XEvent Random() {
        XEvent event{};
        switch (Next() % 9) {
        case 0: {
            event.type = ClientMessage;
            event.xclient.window = Next() % 2 == 0 ? frame_ : Target();
            event.xclient.message_type =
                Next() % 4 == 0 ? static_cast<Atom>(Next() % 1000) : atoms_[Next() % atoms_.size()];
            const int formats[] = {8, 16, 32};
            event.xclient.format = formats[Next() % 3];
            for (long& value : event.xclient.data.l) value = static_cast<long>(Next());
            if (Next() % 2 == 0) event.xclient.data.l[0] = static_cast<long>(atoms_[Next() % atoms_.size()]);
            // The close box is the one message that must not come.
            if (event.xclient.message_type == protocols_ && event.xclient.format == 32 &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_)
                event.xclient.data.l[0] = 0;
            return event;
        }
        case 1: {
            const int sizes[] = {0, 1, 640, 65535, SHRT_MAX, static_cast<int>(Next() % 5000)};
            event.type = ConfigureNotify;
            event.xconfigure.event = event.xconfigure.window = Next() % 2 == 0 ? frame_ : Target();
            event.xconfigure.x = Coordinate();
            event.xconfigure.y = Coordinate();
            event.xconfigure.width = sizes[Next() % std::size(sizes)];
            event.xconfigure.height = sizes[Next() % std::size(sizes)];
            event.xconfigure.border_width = static_cast<int>(Next() % 3);
            return event;
        }
        case 2:
            event.type = Expose;
            event.xexpose.window = Target();
            event.xexpose.x = Coordinate();
            event.xexpose.y = Coordinate();
            event.xexpose.width = static_cast<int>(Next() % 2000);
            event.xexpose.height = static_cast<int>(Next() % 2000);
            event.xexpose.count = static_cast<int>(Next() % 3);
            return event;
        case 3:
            event.type = Next() % 2 == 0 ? EnterNotify : LeaveNotify;
            event.xcrossing.window = Target();
            event.xcrossing.x = Coordinate();
            event.xcrossing.y = Coordinate();
            event.xcrossing.mode = static_cast<int>(Next() % 4);
            event.xcrossing.detail = static_cast<int>(Next() % 5);
            event.xcrossing.focus = static_cast<Bool>(Next() % 2);
            return event;
        case 4:
            event.type = Next() % 2 == 0 ? FocusIn : FocusOut;
            event.xfocus.window = Next() % 2 == 0 ? frame_ : Target();
            event.xfocus.mode = static_cast<int>(Next() % 4);
            event.xfocus.detail = static_cast<int>(Next() % 8);
            return event;
        case 5:
        case 6: {
            // Buttons 1 to 9: the wheel's 4 and 5, the tilt's 6 and 7, and more.
            event = Pointer(Next() % 2 == 0 ? ButtonPress : ButtonRelease, targets_[0]);
            event.xbutton.button = 1 + Next() % 9;
            return event;
        }
        case 7:
            event = Pointer(MotionNotify, targets_[0]);
            event.xmotion.is_hint = static_cast<char>(Next() % 2);
            return event;
        default: {
            event.type = Next() % 2 == 0 ? KeyPress : KeyRelease;
            event.xkey.window = Target();
            event.xkey.root = DefaultRootWindow(display_);
            event.xkey.x = Coordinate();
            event.xkey.y = Coordinate();
            event.xkey.keycode = 8 + Next() % 248;
            event.xkey.state = Next() & (ShiftMask | LockMask | ControlMask | Mod2Mask);
            event.xkey.same_screen = True;
            // No Alt, no F10: the menu's keyboard mode could choose "Exit",
            // and Alt+F4 closes the window.
            const bool closing = event.xkey.keycode == f4_ || event.xkey.keycode == f10_ ||
                                 std::find(altKeys_.begin(), altKeys_.end(), event.xkey.keycode) != altKeys_.end();
            if (closing) event.xkey.keycode = 8;
            return event;
        }
        }
    }

    Display* display_;
    Window frame_;
    std::vector<Window> targets_;  // the client window first
    std::vector<Atom> atoms_;
    Atom protocols_ = 0;
    Atom deleteWindow_ = 0;
    KeyCode f4_ = 0;
    KeyCode f10_ = 0;
    std::vector<KeyCode> altKeys_;
    std::mt19937 random_;
};

TEST(X11StormTest, AfterThousandsOfRandomEventsTheProgramStillDrawsAnswersAClickAndShutsDown) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(ONDREL_EXE, kTitle)) << session.Error();

    // The client window, then the frame's other children; the menu bar is
    // left out, so that no drop-down opens and no "Exit" can be chosen.
    Window client = 0;
    for (Window child : session.driver().Children(session.window())) {
        const Rect rect = session.driver().Geometry(child);
        if (rect.x == session.client().x && rect.y == session.client().y) client = child;
    }
    ASSERT_NE(client, 0u) << "no client window";
    EventStorm storm(session.server().display(), session.window(), {client, session.window()});
    ASSERT_TRUE(storm.Connected());
    storm.Run(17, kStormEvents);

    // The points that the storm left are cleared first. A click served in the
    // same pass as the clear would be cleared too, so the click waits until a
    // listing (key P) shows no points: the clear was served by then.
    session.driver().Key(XK_c);
    const bool cleared = session.WaitFor([&] {
        session.driver().Key(XK_p);
        const std::string output = session.program().StandardOutput();
        return output.size() >= 2 && output.compare(output.size() - 2, 2, "\n\n") == 0;
    });
    ASSERT_TRUE(cleared) << "the points were not cleared";
    ASSERT_TRUE(session.PlaceControlPoint(320, 240)) << session.Error();

    const std::optional<int> exitCode = session.CloseAndWait();
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end; stderr: " << session.program().StandardError();
    EXPECT_EQ(*exitCode, 0);
    const std::string output = session.program().StandardOutput();
    const std::string shutdown = "GE: Deconstructor Called\nGE: Released\n";
    EXPECT_EQ(output.rfind("Setting Up Window...\n", 0), 0u) << output;
    ASSERT_GE(output.size(), shutdown.size());
    EXPECT_EQ(output.substr(output.size() - shutdown.size()), shutdown)
        << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
    EXPECT_EQ(session.program().StandardError(), "");
}

}  // namespace
}  // namespace e2e
