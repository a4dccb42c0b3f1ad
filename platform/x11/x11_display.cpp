#include "x11/x11_display.h"

#include "core/desktop_scale.h"
#include "core/startup.h"

#include <X11/XKBlib.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <set>
#include <utility>

namespace winlayer::x11 {

namespace {

ErrorTrap* innermostTrap = nullptr;
bool connectionBroken = false;
std::set<std::pair<int, XID>> reportedErrors;  // error code and resource of each untrapped error reported

// Errors outside a trap come from calls whose failure nothing can act on;
// they are reported and the program runs on. Each kind of error about one
// resource is reported once: a window that another program destroyed fails
// every request drawn on it until its DestroyNotify is read.
int HandleUntrappedError(Display* display, XErrorEvent* event) {
    if (!reportedErrors.insert({event->error_code, event->resourceid}).second) return 0;
    char text[256];
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error: %s (request %d.%d)\n", ProgramName().c_str(), text, event->request_code,
                 event->minor_code);
    return 0;
}

int HandleIOError(Display*) {
    connectionBroken = true;
    return 0;
}

// The Xft.dpi resource that the desktop set on the root window (xrdb), if any.
std::optional<std::string> XftDpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) return std::nullopt;
    std::optional<std::string> dpi;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
        dpi = std::string(value.addr);
    XrmDestroyDatabase(database);
    return dpi;
}

// Called by Xlib after HandleIOError in place of exit(): returning lets the
// program shut down through its own path.
void ContinueAfterIOError(Display*, void*) {}

}  // namespace

int RecordError(Display* display, XErrorEvent* event) {
    if (innermostTrap == nullptr) return HandleUntrappedError(display, event);
    if (innermostTrap->errorCode_ == 0) {
        innermostTrap->errorCode_ = event->error_code;
        char text[256];
        XGetErrorText(display, event->error_code, text, sizeof text);
        innermostTrap->errorText_ = text;
    }
    return 0;
}

Connection::~Connection() {
    // Also after a loss: Xlib then only frees what the connection held.
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool Connection::Open() {
    const char* env = std::getenv("DISPLAY");
    name_ = env != nullptr ? env : "";
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return false;

    XSetErrorHandler(RecordError);
    XSetIOErrorHandler(HandleIOError);
    XSetIOErrorExitHandler(display_, ContinueAfterIOError, nullptr);
    connectionBroken = false;

    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    screenWidth_ = DisplayWidth(display_, screen_);
    screenHeight_ = DisplayHeight(display_, screen_);
    XSelectInput(display_, root_, StructureNotifyMask);

    Bool supported = False;
    detectableAutoRepeat_ = XkbSetDetectableAutoRepeat(display_, True, &supported) && supported;

    DesktopScaleSources sources = DesktopScaleFromEnvironment();
    sources.xftDpi = XftDpi(display_);
    const DesktopScale chosen = ChooseDesktopScale(sources);
    if (!chosen.warning.empty()) std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), chosen.warning.c_str());
    scale_ = chosen.scale;

    const char* names[] = {
        "WM_PROTOCOLS",
        "WM_DELETE_WINDOW",
        "_NET_WM_PING",
        "_NET_WM_NAME",
        "_NET_WM_ICON",
        "_NET_WM_PID",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
        "_MOTIF_WM_HINTS",
        "UTF8_STRING",
    };
    constexpr int count = sizeof names / sizeof names[0];
    static_assert(sizeof(Atoms) == count * sizeof(Atom));
    Atom atoms[count];
    XInternAtoms(display_, const_cast<char**>(names), count, False, atoms);
    atoms_ = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5],
              atoms[6], atoms[7], atoms[8], atoms[9], atoms[10]};
    return true;
}

void Connection::ScreenResized(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

RECT Connection::MonitorAt(int x, int y) const {
    RECT best = {0, 0, screenWidth_, screenHeight_};
    int monitorCount = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, root_, True, &monitorCount);
    if (monitors == nullptr) return best;
    long bestDistance = -1;
    for (int i = 0; i < monitorCount; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        const RECT rect = {m.x, m.y, m.x + m.width, m.y + m.height};
        // How far the point is outside the monitor, 0 inside it.
        const long dx = x < rect.left ? rect.left - x : (x >= rect.right ? x - rect.right + 1 : 0);
        const long dy = y < rect.top ? rect.top - y : (y >= rect.bottom ? y - rect.bottom + 1 : 0);
        const long distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = rect;
        }
    }
    XRRFreeMonitors(monitors);
    return best;
}

bool Connection::Usable() const { return display_ != nullptr && !connectionBroken; }

bool Connection::TakeLoss() {
    if (display_ == nullptr || !connectionBroken || lossReported_) return false;
    lossReported_ = true;
    return true;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(innermostTrap) {
    XSync(display_, False);
    innermostTrap = this;
}

ErrorTrap::~ErrorTrap() { Succeeded(); }

bool ErrorTrap::Succeeded() {
    if (!ended_) {
        ended_ = true;
        XSync(display_, False);
        innermostTrap = outer_;
        if (connectionBroken && errorCode_ == 0) {
            errorCode_ = -1;
            errorText_ = "connection to the X server lost";
        }
    }
    return errorCode_ == 0;
}

void ReportFailure(const char* what, const std::string& reason) {
    std::fprintf(stderr, "%s: %s failed: %s\n", ProgramName().c_str(), what, reason.c_str());
}

}  // namespace winlayer::x11
