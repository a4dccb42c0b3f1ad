// Native events of the desktop backend turned into the core's notifications.
#include "x11/x11_backend.h"

#include "core/notify.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstring>

namespace winlayer::x11 {

namespace {

struct KeyMapping {
    KeySym keysym;
    UINT virtualKey;
};

// Keys other than letters and digits, with their Win32 virtual-key codes.
constexpr KeyMapping kKeyMappings[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Print, VK_SNAPSHOT},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
};

// 0 for keys that Win32 has no code for.
UINT VirtualKeyOf(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (keysym - XK_KP_0));
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
    for (const KeyMapping& mapping : kKeyMappings)
        if (mapping.keysym == keysym) return mapping.virtualKey;
    return 0;
}

// The letters of a US keyboard by their places, as XKB names them: "AD01"
// is the first key of the row that starts with Q.
struct LetterRow {
    char row[3];
    const char* keys;
};
constexpr LetterRow kLetterRows[] = {{"AD", "QWERTYUIOP"}, {"AC", "ASDFGHJKL"}, {"AB", "ZXCVBNM"}};

// The letter of each keycode's place, 0 where it holds none; all 0 without XKB.
std::vector<UINT> LoadPlaceLetters(Display* display) {
    std::vector<UINT> keys(256, 0);
    XkbDescPtr xkb = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (xkb == nullptr) return keys;
    if (XkbGetNames(display, XkbKeyNamesMask, xkb) == Success && xkb->names != nullptr && xkb->names->keys != nullptr) {
        for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
            const char* name = xkb->names->keys[code].name;  // four characters, not terminated
            if (!std::isdigit(static_cast<unsigned char>(name[2])) ||
                !std::isdigit(static_cast<unsigned char>(name[3])))
                continue;
            const int column = (name[2] - '0') * 10 + (name[3] - '0');
            for (const LetterRow& row : kLetterRows)
                if (std::strncmp(name, row.row, 2) == 0 && column >= 1 &&
                    column <= static_cast<int>(std::strlen(row.keys)))
                    keys[static_cast<std::size_t>(code)] = static_cast<UINT>(row.keys[column - 1]);
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    return keys;
}

// The buttons held, as Win32's MK_ flags, from the state of an X pointer event.
WPARAM HeldButtons(unsigned int state) {
    WPARAM held = 0;
    if ((state & Button1Mask) != 0) held |= MK_LBUTTON;
    if ((state & Button2Mask) != 0) held |= MK_MBUTTON;
    if ((state & Button3Mask) != 0) held |= MK_RBUTTON;
    return held;
}

// A position on the screen as the program sees it: each of its pixels is
// scale x scale on the screen, also left of and above the client area.
int Unscaled(int onScreen, int scale) {
    const int whole = onScreen / scale;
    return onScreen % scale < 0 ? whole - 1 : whole;
}

// Whether a grab that the window saw begin is its own menu's.
bool OwnMenuGrabs(X11Window& window) {
    const MenuBar* menu = window.menuBar();
    return menu != nullptr && menu->Grabbing();
}

}  // namespace

void X11Backend::Dispatch(XEvent& event) {
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        placeLetters_.clear();
        return;
    }
    if (event.type == ConfigureNotify && event.xconfigure.window == connection_.root()) {
        connection_.ScreenResized(event.xconfigure.width, event.xconfigure.height);
        return;
    }
    X11Window* window = FindByXWindow(event.xany.window);
    // While the menu is tracked, pointer events outside our windows come to
    // the menu bar's grab window; they are found above.
    if (window == nullptr) return;

    // Over the client window the pointer's events are the client's, also while
    // the menu's grab holds the pointer: the core's tracking decides them.
    const bool clientPointer =
        (event.type == ButtonPress || event.type == ButtonRelease || event.type == MotionNotify) &&
        window->IsClient(event.xany.window);
    if (MenuBar* menu = window->menuBar(); menu != nullptr && !clientPointer && menu->Takes(event)) {
        menu->HandleEvent(event);
        return;
    }

    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        if (window->IsClient(event.xany.window)) DispatchPointer(*window, event);
        return;
    case KeyPress:
    case KeyRelease: DispatchKey(*window, event); return;
    // Another program's grab of the pointer or the keyboard (a window manager's
    // Alt+drag or Alt+Tab) shows as crossing or focus events in grab mode.
    case EnterNotify:
    case LeaveNotify:
        if (event.xcrossing.mode == NotifyGrab && !OwnMenuGrabs(*window)) NotifyInputTakenElsewhere(window->hwnd());
        return;
    case FocusOut:
        if (event.xfocus.mode == NotifyGrab && !OwnMenuGrabs(*window)) NotifyInputTakenElsewhere(window->hwnd());
        // The focus moving inside the frame, following the pointer, or taken
        // by a keyboard grab (an open drop-down's) stays with the program.
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyInferior || event.xfocus.detail == NotifyPointer)
            return;
        NotifyFocusLost(window->hwnd());
        return;
    case Expose:
        if (window->IsClient(event.xexpose.window) && event.xexpose.count == 0) NotifyExposed(window->hwnd());
        return;
    case ClientMessage: DispatchClientMessage(*window, event); return;
    case UnmapNotify:
        // The window manager minimised the window or showed another desktop.
        if (event.xunmap.window == window->frame()) NotifyHidden(window->hwnd());
        return;
    case DestroyNotify:
        // The windows that we destroy ourselves are forgotten first; the
        // client window that a GL one replaced is not the client any more.
        if (event.xdestroywindow.window == window->frame() || event.xdestroywindow.window == window->client()) {
            window->DestroyedElsewhere();
            NotifyDestroyed(window->hwnd());
        }
        return;
    // The frame was placed: where the client area is now on the screen.
    case ConfigureNotify:
        if (event.xany.window != window->frame()) return;
        window->KeepFixedSize(event.xconfigure.width, event.xconfigure.height);
        ReportClientOrigin(*window);
        return;
    case MapNotify:
        if (event.xany.window != window->frame()) return;
        NotifyShown(window->hwnd());
        ReportClientOrigin(*window);
        return;
    case ReparentNotify:
        if (event.xany.window == window->frame()) ReportClientOrigin(*window);
        return;
    default: return;
    }
}

// Every pointer event of the client window goes to the core, also those
// outside it (during a press's implicit grab or the capture's grab): the core
// decides what the window sees.
void X11Backend::DispatchPointer(X11Window& window, const XEvent& event) {
    const int scale = window.scale();
    if (event.type == MotionNotify) {
        NotifyPointerMotion(window.hwnd(), Unscaled(event.xmotion.x, scale), Unscaled(event.xmotion.y, scale),
                            HeldButtons(event.xmotion.state));
        return;
    }
    const XButtonEvent& button = event.xbutton;
    const bool pressed = event.type == ButtonPress;
    const int x = Unscaled(button.x, scale);
    const int y = Unscaled(button.y, scale);
    if (button.button == Button4 || button.button == Button5) {
        if (pressed) NotifyWheel(window.hwnd(), button.button == Button4 ? 1 : -1, x, y);
        return;
    }
    MouseButton which;
    switch (button.button) {
    case Button1: which = MouseButton::Left; break;
    case Button2: which = MouseButton::Middle; break;
    case Button3: which = MouseButton::Right; break;
    default: return;
    }
    NotifyButton(window.hwnd(), which, pressed, x, y, HeldButtons(button.state));
}

void X11Backend::CapturePointer(NativeWindow* native, bool captured) {
    X11Window* window = windows_.Find(native);
    if (window == nullptr || !connection_.Usable()) return;
    Display* display = connection_.display();
    // Events are reported to the client window, in its coordinates, wherever the pointer is.
    if (captured)
        XGrabPointer(display, window->client(), False, kPointerEventMask, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime);
    else XUngrabPointer(display, CurrentTime);
    XFlush(display);
}

void X11Backend::DispatchKey(X11Window& window, const XEvent& event) {
    Display* display = connection_.display();
    XKeyEvent key = event.xkey;
    const bool pressed = event.type == KeyPress;

    // Without detectable auto-repeat a held key sends release and press with
    // the same time stamp: the release is no release at all.
    if (!pressed && !connection_.detectableAutoRepeat() && XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) return;
    }

    const KeySym keysym = XLookupKeysym(&key, 0);
    UINT virtualKey = VirtualKeyOf(keysym);
    // A layout without Latin letters (Russian, Greek, Hebrew) gives the keys
    // at the letters' places the letters' codes, as Windows does.
    const bool latinLetter = (keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_A && keysym <= XK_Z);
    if (!latinLetter) {
        if (placeLetters_.empty()) placeLetters_ = LoadPlaceLetters(display);
        if (key.keycode < placeLetters_.size() && placeLetters_[key.keycode] != 0)
            virtualKey = placeLetters_[key.keycode];
    }
    if (virtualKey == 0) return;

    const bool altHeld = (key.state & Mod1Mask) != 0 || (pressed && (keysym == XK_Alt_L || keysym == XK_Alt_R));
    NotifyKey(window.hwnd(), virtualKey, key.keycode - 8, pressed, altHeld);
}

// Keeps the core's screen coordinates (ClientToScreen, WM_CONTEXTMENU,
// WM_MOUSEWHEEL) those of the X screen, divided by the scale as the
// program's pixels are.
void X11Backend::ReportClientOrigin(const X11Window& window) {
    int x = 0;
    int y = 0;
    Window child = 0;
    if (XTranslateCoordinates(connection_.display(), window.client(), connection_.root(), 0, 0, &x, &y, &child))
        NotifyMoved(window.hwnd(), Unscaled(x, window.scale()), Unscaled(y, window.scale()), OpenMenuOnMove::kCloses);
}

void X11Backend::DispatchClientMessage(X11Window& window, const XEvent& event) {
    const XClientMessageEvent& message = event.xclient;
    const Atoms& atoms = connection_.atoms();
    if (message.message_type != atoms.wmProtocols || message.format != 32) return;
    const auto protocol = static_cast<Atom>(message.data.l[0]);
    if (protocol == atoms.wmDeleteWindow) {
        NotifyCloseRequested(window.hwnd());
    } else if (protocol == atoms.netWmPing) {
        XEvent reply = event;
        reply.xclient.window = connection_.root();
        XSendEvent(connection_.display(), connection_.root(), False, SubstructureNotifyMask | SubstructureRedirectMask,
                   &reply);
    }
}

}  // namespace winlayer::x11
