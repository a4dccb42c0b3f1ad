/*
 * Drives an X display from outside the program under test: it finds windows, reads their
 * properties and pixels, plays mouse and keyboard through XTest, and reshapes the screen through
 * RandR. All of it goes through the one connection that the constructor opens, with root_ as the
 * start of window searches and the origin of coordinates. The methods use display_ without testing
 * it, so they need a constructor that managed to connect. Requests that bring no answer are
 * followed by XSync, while injected input is followed by polling of the server's pointer or key
 * state. Neither waits for the program or a window manager to react; that remains for the caller
 * to poll.
 */
#include "x_driver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>
#include <thread>

namespace e2e {

namespace {

// The handler that was in place before the first XDriver. Null means that IgnoreVanishedWindows is
// not installed yet. Xlib keeps one handler for the whole process, so all drivers share this.
XErrorHandler otherErrors = nullptr;

// The program's windows come and go while the driver looks at them, as they
// do under a window manager: a question about a window that is gone by the
// time the server answers it finds nothing, instead of ending the test.
int IgnoreVanishedWindows(Display* display, XErrorEvent* error) {
    // The failed call still reports failure to its caller, so Viewable gives false and Children an
    // empty list. Other codes go to the earlier handler, and Xlib's default one ends the process.
    if (error->error_code == BadWindow) return 0;
    return otherErrors(display, error);
}

}  // namespace

XDriver::XDriver(const std::string& display) {
    // XOpenDisplay gives null when no server answers; root_ is then left as it was.
    display_ = XOpenDisplay(display.c_str());
    if (display_ != nullptr) root_ = DefaultRootWindow(display_);
    // Only the first driver installs the handler. A second installation would get
    // IgnoreVanishedWindows back as the previous one, and the next error other than BadWindow
    // would make it call itself without end.
    if (otherErrors == nullptr) otherErrors = XSetErrorHandler(IgnoreVanishedWindows);
}

XDriver::~XDriver() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool XDriver::Viewable(Window window) {
    XWindowAttributes attributes{};
    // IsViewable asks that the window and all its ancestors are mapped, so a mapped child of an
    // unmapped frame does not count.
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

std::vector<Window> XDriver::Children(Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
        // The server lists children from the bottom of the stack to the top. With no children the
        // pointer is null and the count 0, which assigns an empty range.
        result.assign(children, children + count);
        if (children != nullptr) XFree(children);
    }
    return result;
}

Window XDriver::Parent(Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Gives 0 for a window that is gone, as it does for the root, which has no parent. HasFocus
    // ends its climb on that 0.
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
    if (children != nullptr) XFree(children);
    return parent;
}

Window XDriver::FindByTitle(Window under, const std::string& title) {
    // Searches depth first through the whole tree, because a window manager puts the program's
    // window inside a frame of its own. A window with the right title that is not viewable does
    // not end the search: its children and then its siblings are still looked at.
    for (Window child : Children(under)) {
        char* name = nullptr;
        const bool match = XFetchName(display_, child, &name) && name != nullptr && title == name;
        if (name != nullptr) XFree(name);
        if (match && Viewable(child)) return child;
        if (Window found = FindByTitle(child, title)) return found;
    }
    return 0;
}

Window XDriver::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The deadline is tested before each look, so a timeout of zero returns 0 without searching.
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window window = FindByTitle(root_, title)) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

Window XDriver::FindDropDown() {
    const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    const Atom dropDown = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
    // Looks at the root's own children only, not deeper, so a menu inside a frame is not found.
    for (Window child : Children(root_)) {
        if (!Viewable(child)) continue;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        bool match = false;
        // Reads one 32-bit unit, so only the first atom of a window's type list is compared.
        if (XGetWindowProperty(display_, child, type, 0, 1, False, XA_ATOM, &actualType, &format, &count, &after,
                               &data) == Success &&
            data != nullptr) {
            // Xlib hands out 32-bit property items as longs, whatever the size of a long, so the
            // data is read as an Atom and not as a 32-bit integer.
            match = count == 1 && *reinterpret_cast<Atom*>(data) == dropDown;
            XFree(data);
        }
        if (match) return child;
    }
    return 0;
}

Rect XDriver::Geometry(Window window) {
    XWindowAttributes attributes{};
    Rect rect;
    Window child = 0;
    // The attributes hold a position relative to the parent, which under a window manager is the
    // frame. Translating the window's own (0, 0) to the root gives the screen position, inside any
    // border.
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        !XTranslateCoordinates(display_, window, root_, 0, 0, &rect.x, &rect.y, &child))
        return {};
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
}

// XTest input is queued in the server and may be handled after requests
// sent later (a client message, say): each step waits until the server's
// pointer or keyboard state shows it was handled, and so delivered.
bool XDriver::AwaitServer(const std::function<bool()>& handled) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is asked before the clock, so a state that is already reached returns without
    // sleeping. After five seconds without it the result is false.
    while (!handled()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void XDriver::QueryPointer(int& x, int& y, unsigned& mask) {
    Window root = 0;
    Window child = 0;
    int windowX = 0;
    int windowY = 0;
    // x and y are relative to the root; mask holds the buttons and modifiers that are down at that
    // moment.
    XQueryPointer(display_, root_, &root, &child, &x, &y, &windowX, &windowY, &mask);
}

Atom XDriver::AtomNamed(const char* name) { return XInternAtom(display_, name, False); }

std::vector<long> XDriver::Property(Window window, const char* name) {
    std::vector<long> items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 4 MiB are read and anything beyond is cut off. An
    // absent property or a vanished window gives an empty list, which lets a test poll until the
    // property appears.
    if (XGetWindowProperty(display_, window, AtomNamed(name), 0, 1 << 20, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr)
        return items;
    for (unsigned long i = 0; i < count; ++i) {
        // The item's type in memory follows the format: long for 32, short for 16 and unsigned
        // byte for 8. Stepping through the data with another type would read the wrong items.
        if (format == 32) items.push_back(reinterpret_cast<long*>(data)[i]);
        else if (format == 16) items.push_back(reinterpret_cast<short*>(data)[i]);
        else items.push_back(data[i]);
    }
    XFree(data);
    return items;
}

std::string XDriver::TextProperty(Window window, const char* name) {
    std::string text;
    // Bytes above 127 come as 128 to 255 and are narrowed back to the same byte, so UTF-8 text
    // arrives unchanged.
    for (long byte : Property(window, name)) text += static_cast<char>(byte);
    return text;
}

void XDriver::CoverAndUncover(const Rect& area) {
    XSetWindowAttributes attributes{};
    // Keeps a window manager from framing or moving the cover, which must lie exactly on the area.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    const Window cover = XCreateWindow(display_, root_, area.x, area.y, static_cast<unsigned>(area.width),
                                       static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, cover);
    XSync(display_, False);
    // Removing the cover bares the area again, and the server sends Expose to the windows beneath
    // unless it kept their contents.
    XDestroyWindow(display_, cover);
    XSync(display_, False);
}

void XDriver::MoveWindow(Window window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

void XDriver::SetResources(const std::string& resources) {
    // Replaces the whole resource string of the display, so settings that are not in the new text
    // are gone.
    XChangeProperty(display_, root_, AtomNamed("RESOURCE_MANAGER"), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(display_, False);
}

void XDriver::ResizeWindow(Window window, int width, int height) {
    // Both sizes must be above zero: the server answers zero with BadValue, which
    // IgnoreVanishedWindows does not swallow.
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

void XDriver::Iconify(Window window) {
    // This is a message to the window manager, so without one nothing happens. XSync only shows
    // that the server passed it on; the window may still be visible on return.
    XIconifyWindow(display_, window, DefaultScreen(display_));
    XSync(display_, False);
}

void XDriver::Restore(Window window) {
    XMapWindow(display_, window);
    XSync(display_, False);
}

void XDriver::ShowDesktop(long desktop) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root_;
    event.xclient.message_type = AtomNamed("_NET_CURRENT_DESKTOP");
    event.xclient.format = 32;
    // Desktops count from 0, so 1 is the second one.
    event.xclient.data.l[0] = desktop;
    event.xclient.data.l[1] = CurrentTime;
    // The window manager is the client that selected SubstructureRedirect on the root, and this
    // mask is how the message reaches it.
    XSendEvent(display_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XSync(display_, False);
}

// The first output shows a mode of the new size, made where the server has
// none; the screen shrinks after its output, or grows before it.
bool XDriver::SetScreenSize(int width, int height) {
    XRRScreenResources* resources = XRRGetScreenResources(display_, root_);
    if (resources == nullptr) return false;
    if (resources->noutput < 1 || resources->ncrtc < 1) {
        XRRFreeScreenResources(resources);
        return false;
    }
    RRMode mode = 0;
    for (int i = 0; i < resources->nmode; ++i)
        if (static_cast<int>(resources->modes[i].width) == width &&
            static_cast<int>(resources->modes[i].height) == height)
            mode = resources->modes[i].id;
    if (mode == 0) {
        std::string name = "ondrel-test-" + std::to_string(width) + "x" + std::to_string(height);
        XRRModeInfo info{};
        info.width = static_cast<unsigned>(width);
        info.height = static_cast<unsigned>(height);
        // The totals equal the visible size, with no blanking, so the clock is simply pixels times
        // 60: 800x600 gives 28,800,000 for 60 Hz.
        info.hTotal = info.width;
        info.vTotal = info.height;
        info.dotClock = static_cast<unsigned long>(width) * static_cast<unsigned long>(height) * 60;
        info.name = name.data();
        info.nameLength = static_cast<unsigned>(name.size());
        mode = XRRCreateMode(display_, root_, &info);
        // An output accepts only modes on its own list, so a mode just created must be added
        // before the CRTC can show it.
        XRRAddOutputMode(display_, resources->outputs[0], mode);
    }
    // Xlib's Screen keeps the size of the start; the root window has the size of now.
    XWindowAttributes now{};
    XGetWindowAttributes(display_, root_, &now);
    const bool grows = width > now.width || height > now.height;
    const int widthMm = WidthMMOfScreen(DefaultScreenOfDisplay(display_));
    const int heightMm = HeightMMOfScreen(DefaultScreenOfDisplay(display_));
    // The server refuses a screen too small for its active CRTC, and a CRTC that reaches beyond
    // the screen. From 640x480 to 800x600 the screen therefore goes first; on the way back the
    // CRTC does.
    if (grows) XRRSetScreenSize(display_, root_, width, height, widthMm, heightMm);
    const Status shown = XRRSetCrtcConfig(display_, resources, resources->crtcs[0], CurrentTime, 0, 0, mode,
                                          RR_Rotate_0, &resources->outputs[0], 1);
    if (!grows) XRRSetScreenSize(display_, root_, width, height, widthMm, heightMm);
    XRRFreeScreenResources(resources);
    XSync(display_, False);
    XGetWindowAttributes(display_, root_, &now);
    // The root is measured again, so success means that the size really took effect and not just
    // that the requests were sent.
    return shown == RRSetConfigSuccess && now.width == width && now.height == height;
}

bool XDriver::SetMonitors(const std::vector<Rect>& monitors) {
    // The first takes the place of the output's own monitor; the others stand alone.
    XRRScreenResources* resources = XRRGetScreenResources(display_, root_);
    if (resources == nullptr || resources->noutput < 1) {
        if (resources != nullptr) XRRFreeScreenResources(resources);
        return false;
    }
    // The id is copied out because the resources are freed before the loop uses it.
    RROutput output = resources->outputs[0];
    XRRFreeScreenResources(resources);
    int count = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Rect& rect = monitors[i];
        const std::string name = "ondrel-test-monitor-" + std::to_string(i);
        XRRMonitorInfo monitor{};
        monitor.name = XInternAtom(display_, name.c_str(), False);
        monitor.primary = i == 0 ? True : False;
        monitor.x = rect.x;
        monitor.y = rect.y;
        monitor.width = rect.width;
        monitor.height = rect.height;
        // Millimetres at four pixels each: 640 pixels become 160 mm, about 102 dpi.
        monitor.mwidth = rect.width / 4;
        monitor.mheight = rect.height / 4;
        monitor.noutput = i == 0 ? 1 : 0;
        monitor.outputs = i == 0 ? &output : nullptr;
        XRRSetMonitor(display_, root_, &monitor);
    }
    XSync(display_, False);
    XRRMonitorInfo* set = XRRGetMonitors(display_, root_, False, &count);
    if (set == nullptr) return false;
    XRRFreeMonitors(set);
    // The count covers every monitor of the screen, so one that is not from this list also makes
    // the result false.
    return static_cast<std::size_t>(count) == monitors.size();
}

void XDriver::DestroyWindow(Window window) {
    // Takes the window away without asking its program, unlike SendDeleteWindow.
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

void XDriver::MoveTo(int x, int y) {
    // The coordinates are absolute on the screen. The server keeps the pointer on the screen, so a
    // point outside is never reached and the wait runs its full time.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    AwaitServer([&] {
        int atX = 0;
        int atY = 0;
        unsigned mask = 0;
        QueryPointer(atX, atY, mask);
        return atX == x && atY == y;
    });
}

void XDriver::Button(unsigned button, bool press) {
    XTestFakeButtonEvent(display_, button, press ? True : False, CurrentTime);
    // The wheel's buttons go down and up at once and leave no state to see.
    if (button > 3) {
        XSync(display_, False);
        return;
    }
    AwaitServer([&] {
        int x = 0;
        int y = 0;
        unsigned mask = 0;
        QueryPointer(x, y, mask);
        // The masks of buttons 1 to 3 are neighbouring bits: for button 3, Button1Mask (256)
        // shifted by 2 is 1024, Button3Mask. The bit must be set after a press and clear after a
        // release.
        return ((mask & (Button1Mask << (button - 1))) != 0) == press;
    });
}

void XDriver::Click(int x, int y, unsigned button) {
    // The pointer must have arrived before the press is sent, or the click could land at the old
    // position.
    MoveTo(x, y);
    Button(button, true);
    Button(button, false);
}

// Gives 0 when no key carries the keysym. The shift level is lost: XK_p and XK_P name the same
// key.
KeyCode XDriver::KeycodeOf(KeySym keysym) { return XKeysymToKeycode(display_, keysym); }

bool XDriver::KeyIsDown(KeyCode code) {
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    // The server's answer is one bit per keycode, 256 in all: code 33 is bit 1 of byte 4.
    return (keys[code / 8] & (1 << (code % 8))) != 0;
}

void XDriver::KeyDown(KeySym keysym) {
    const KeyCode code = KeycodeOf(keysym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    // The key stays down on return, so other keys can be pressed with it until KeyUp.
    AwaitServer([&] { return KeyIsDown(code); });
}

void XDriver::KeyUp(KeySym keysym) {
    const KeyCode code = KeycodeOf(keysym);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    AwaitServer([&] { return !KeyIsDown(code); });
}

void XDriver::KeyAt(KeyCode code) {
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    AwaitServer([&] { return !KeyIsDown(code); });
}

void XDriver::Key(KeySym keysym) {
    KeyDown(keysym);
    KeyUp(keysym);
}

void XDriver::Focus(Window window) {
    // The window must be viewable: otherwise the server answers BadMatch, which is not ignored
    // here. Wait for Viewable first.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

bool XDriver::HasFocus(Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // Climbs from the focused window to the root, so focus on a child counts for the window around
    // it. 0 and PointerRoot are not windows and end the climb at once.
    for (; focus != 0 && focus != PointerRoot && focus != root_; focus = Parent(focus))
        if (focus == window) return true;
    return false;
}

void XDriver::GrabKeyboard(bool grab) {
    // While the grab lasts, key events go to this connection and not to the focused window.
    if (grab) XGrabKeyboard(display_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    else XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
}

void XDriver::SendDeleteWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, which then decides itself whether to close.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

Image XDriver::Capture(const Rect& area) { return CaptureOf(root_, area); }

Image XDriver::CaptureWindow(Window window) {
    const Rect geometry = Geometry(window);
    // The area is relative to the drawable, so it starts at (0, 0) and not at the window's place
    // on the screen.
    return CaptureOf(window, {0, 0, geometry.width, geometry.height});
}

Image XDriver::CaptureOf(Drawable drawable, const Rect& area) {
    Image image;
    // The server rejects an empty area with an error, so it becomes an empty image here.
    if (area.width <= 0 || area.height <= 0) return image;
    // The area must lie within the drawable; one that reaches outside is a BadMatch error.
    XImage* shot = XGetImage(display_, drawable, area.x, area.y, static_cast<unsigned>(area.width),
                             static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (shot == nullptr) return image;
    image.width = area.width;
    image.height = area.height;
    image.rgb.reserve(static_cast<std::size_t>(area.width * area.height));
    // Each channel scaled to 8 bits from its place in the pixel, whatever the depth.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        // Without this, the search for the lowest set bit below would never find one.
        if (mask == 0) return 0u;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) ++shift;
        // The largest value the channel can hold. For a red mask of 0xF800 the shift is 11 and max
        // 31, so a value of 16 becomes 16 * 255 / 31 = 131, and 31 becomes 255.
        const unsigned long max = mask >> shift;
        return static_cast<unsigned>(((pixel & mask) >> shift) * 255u / max);
    };
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            // Pixels are packed as 0xRRGGBB, row by row from the top.
            image.rgb.push_back((channel(pixel, shot->red_mask) << 16) | (channel(pixel, shot->green_mask) << 8) |
                                channel(pixel, shot->blue_mask));
        }
    // Frees the pixel data together with the XImage.
    XDestroyImage(shot);
    return image;
}

}  // namespace e2e
