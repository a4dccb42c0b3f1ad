// Native events of the desktop backend turned into the core's notifications.
#include "x11_backend.h"

#include "core/notify.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace winlayer::x11 {

namespace {

struct KeyMapping {
    KeySym keysym;
    UINT virtualKey;
};

// Keys other than letters and digits, with their Win32 virtual-key codes.
constexpr KeyMapping kKeyMappings[] = {
    {XK_BackSpace, 0x08},  // VK_BACK
    {XK_Tab, 0x09},        // VK_TAB
    {XK_ISO_Left_Tab, 0x09},
    {XK_Return, 0x0D},     // VK_RETURN
    {XK_KP_Enter, 0x0D},
    {XK_Shift_L, 0x10},    // VK_SHIFT
    {XK_Shift_R, 0x10},
    {XK_Control_L, 0x11},  // VK_CONTROL
    {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12},      // VK_MENU
    {XK_Alt_R, 0x12},
    {XK_Pause, 0x13},      // VK_PAUSE
    {XK_Caps_Lock, 0x14},  // VK_CAPITAL
    {XK_Escape, 0x1B},     // VK_ESCAPE
    {XK_space, 0x20},      // VK_SPACE
    {XK_Prior, 0x21},      // VK_PRIOR
    {XK_Next, 0x22},       // VK_NEXT
    {XK_End, 0x23},        // VK_END
    {XK_Home, 0x24},       // VK_HOME
    {XK_Left, 0x25},       // VK_LEFT
    {XK_Up, 0x26},         // VK_UP
    {XK_Right, 0x27},      // VK_RIGHT
    {XK_Down, 0x28},       // VK_DOWN
    {XK_Print, 0x2C},      // VK_SNAPSHOT
    {XK_Insert, 0x2D},     // VK_INSERT
    {XK_Delete, 0x2E},     // VK_DELETE
    {XK_Super_L, 0x5B},    // VK_LWIN
    {XK_Super_R, 0x5C},    // VK_RWIN
    {XK_Menu, 0x5D},       // VK_APPS
    {XK_KP_Multiply, 0x6A},  // VK_MULTIPLY
    {XK_KP_Add, 0x6B},       // VK_ADD
    {XK_KP_Subtract, 0x6D},  // VK_SUBTRACT
    {XK_KP_Decimal, 0x6E},   // VK_DECIMAL
    {XK_KP_Divide, 0x6F},    // VK_DIVIDE
    {XK_Num_Lock, 0x90},     // VK_NUMLOCK
    {XK_Scroll_Lock, 0x91},  // VK_SCROLL
    {XK_semicolon, 0xBA},    // VK_OEM_1
    {XK_equal, 0xBB},        // VK_OEM_PLUS
    {XK_comma, 0xBC},        // VK_OEM_COMMA
    {XK_minus, 0xBD},        // VK_OEM_MINUS
    {XK_period, 0xBE},       // VK_OEM_PERIOD
    {XK_slash, 0xBF},        // VK_OEM_2
    {XK_grave, 0xC0},        // VK_OEM_3
    {XK_bracketleft, 0xDB},  // VK_OEM_4
    {XK_backslash, 0xDC},    // VK_OEM_5
    {XK_bracketright, 0xDD}, // VK_OEM_6
    {XK_apostrophe, 0xDE},   // VK_OEM_7
};

// 0 for keys that Win32 has no code for.
UINT VirtualKeyOf(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(0x60 + (keysym - XK_KP_0));  // VK_NUMPAD0
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<UINT>(0x70 + (keysym - XK_F1));       // VK_F1
    for (const KeyMapping& mapping : kKeyMappings)
        if (mapping.keysym == keysym) return mapping.virtualKey;
    return 0;
}

bool InClient(const X11Window& window, int x, int y) {
    return x >= 0 && y >= 0 && x < window.clientWidth() && y < window.clientHeight();
}

}  // namespace

void X11Backend::Dispatch(XEvent& event) {
    Display* display = connection_.display();
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        return;
    }
    X11Window* window = FindByXWindow(event.xany.window);
    // While the menu is tracked, pointer events outside our windows come to
    // the menu bar's grab window; they are found above.
    if (window == nullptr) return;

    if (MenuBar* menu = window->menuBar(); menu != nullptr && menu->Takes(event)) {
        menu->HandleEvent(event);
        return;
    }

    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        if (!window->IsClient(event.xany.window)) return;
        if (event.type == MotionNotify) {
            // Only the latest position of a run of motion counts, as on Windows.
            while (XEventsQueued(display, QueuedAlready) > 0) {
                XEvent next;
                XPeekEvent(display, &next);
                if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
                XNextEvent(display, &event);
            }
        }
        DispatchPointer(*window, event);
        return;
    case KeyPress:
    case KeyRelease:
        DispatchKey(*window, event);
        return;
    case FocusOut:
        window->keysDown.clear();
        return;
    case Expose:
        if (window->IsClient(event.xexpose.window) && event.xexpose.count == 0) NotifyExposed(window->hwnd());
        return;
    case ClientMessage:
        DispatchClientMessage(*window, event);
        return;
    case MapNotify:
    case ReparentNotify:
    case ConfigureNotify:
        // The frame was placed: where the client area is now on the screen.
        if (event.xany.window == window->frame()) ReportClientOrigin(*window);
        return;
    default:
        return;
    }
}

void X11Backend::DispatchPointer(X11Window& window, const XEvent& event) {
    if (event.type == MotionNotify) {
        if (InClient(window, event.xmotion.x, event.xmotion.y))
            NotifyPointerMotion(window.hwnd(), event.xmotion.x, event.xmotion.y);
        return;
    }
    const XButtonEvent& button = event.xbutton;
    const bool pressed = event.type == ButtonPress;
    // X grabs the pointer for the window a button went down in; Windows
    // takes no capture unless asked, so events outside are not ours.
    if (pressed) XUngrabPointer(connection_.display(), button.time);

    if (button.button == Button4 || button.button == Button5) {
        if (pressed) NotifyWheel(window.hwnd(), button.button == Button4 ? 1 : -1, button.x_root, button.y_root);
        return;
    }
    MouseButton which;
    switch (button.button) {
    case Button1: which = MouseButton::Left; break;
    case Button2: which = MouseButton::Middle; break;
    case Button3: which = MouseButton::Right; break;
    default: return;
    }
    if (InClient(window, button.x, button.y)) NotifyButton(window.hwnd(), which, pressed, button.x, button.y);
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
    const UINT virtualKey = VirtualKeyOf(keysym);
    bool autoRepeat = false;
    if (pressed) autoRepeat = !window.keysDown.insert(key.keycode).second;
    else window.keysDown.erase(key.keycode);
    if (virtualKey == 0) return;

    const bool altHeld = (key.state & Mod1Mask) != 0 || (pressed && (keysym == XK_Alt_L || keysym == XK_Alt_R));
    NotifyKey(window.hwnd(), virtualKey, key.keycode - 8, pressed, autoRepeat, altHeld);
}

// Keeps the core's screen coordinates (ClientToScreen, WM_CONTEXTMENU) those
// that X reports, such as the wheel's position.
void X11Backend::ReportClientOrigin(const X11Window& window) {
    int x = 0;
    int y = 0;
    Window child = 0;
    if (XTranslateCoordinates(connection_.display(), window.client(), connection_.root(), 0, 0, &x, &y, &child))
        NotifyMoved(window.hwnd(), x, y);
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
        XSendEvent(connection_.display(), connection_.root(), False,
                   SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    }
}

}  // namespace winlayer::x11
