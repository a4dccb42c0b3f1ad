/*
 * Finds the core's window pointers among the X windows held in windows_ and passes each call on to
 * the window or to Glx; a pointer not held there makes the call fail or do nothing.
 * PumpNativeEvents drains the queue through Dispatch, and WaitForNativeEvents sleeps on the
 * connection between pumps. Before a window is destroyed, Glx releases a context that is current
 * on it.
 */
#include "x11/x11_backend.h"

#include "core/notify.h"

#include <poll.h>

#include <cstdlib>
#include <string>

namespace winlayer {

std::unique_ptr<Backend> CreateX11Backend() { return std::make_unique<x11::X11Backend>(); }

// Looks only at the environment and opens no connection, so true does not promise that the display
// can be reached.
bool X11Probe() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

namespace x11 {

// The windows go while glx_ and connection_ still exist, each after its context has let go of it.
X11Backend::~X11Backend() {
    for (const auto& window : windows_) glx_.ForgetWindow(*window);
    windows_.clear();
}

bool X11Backend::OpenDisplay() { return connection_.display() != nullptr || connection_.Open(); }

namespace {

// The name as it may stand in a one-line message: each byte outside
// printable ASCII (a newline, a terminal's escape) as \xNN.
std::string Escaped(const std::string& name) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : name) {
        // Unsigned, because a plain char above 0x7F may be negative and would give a wrong index
        // into kHex. A newline, byte 0x0A, becomes \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        else shown += c;
    }
    return shown;
}

}  // namespace

// Xlib takes an empty DISPLAY as no display at all.
std::string X11Backend::DisplayFailure() const {
    if (connection_.Name().empty()) return "DISPLAY is not set";
    return "cannot open display \"" + Escaped(connection_.Name()) + "\"";
}

X11Window* X11Backend::FindByXWindow(Window w) const {
    for (const auto& owned : windows_)
        if (owned->Owns(w)) return owned.get();
    return nullptr;
}

NativeWindow* X11Backend::CreateNativeWindow(const NativeWindowParams& params) {
    if (!connection_.Usable()) return nullptr;
    auto window = std::make_unique<X11Window>(connection_, params);
    if (!window->Created()) return nullptr;
    return windows_.Add(std::move(window));
}

void X11Backend::ShowNativeWindow(NativeWindow* native) {
    X11Window* window = windows_.Find(native);
    if (window != nullptr && connection_.Usable()) window->Show();
}

void X11Backend::DestroyNativeWindow(NativeWindow* native) {
    // Taken out of windows_ first, so lookups no longer find it; the X window itself lasts until
    // the end of this function, after ForgetWindow.
    const std::unique_ptr<X11Window> window = windows_.Take(native);
    if (window) glx_.ForgetWindow(*window);
}

void X11Backend::MenuChanged(NativeWindow* native) {
    X11Window* window = windows_.Find(native);
    if (window != nullptr && window->menuBar() != nullptr && connection_.Usable()) window->menuBar()->Refresh();
}

void X11Backend::PumpNativeEvents() {
    if (connection_.display() == nullptr) return;
    // The connection is checked before each event, since handling the last one may have lost it.
    while (connection_.Usable() && XPending(connection_.display()) > 0) {
        XEvent event;
        XNextEvent(connection_.display(), &event);
        Dispatch(event);
    }
    // Told after the loop, so the core is not called about the loss in the middle of an event.
    if (connection_.TakeLoss()) NotifyDisplayLost();
}

void X11Backend::WaitForNativeEvents(std::chrono::milliseconds longest) {
    Display* display = connection_.display();
    // Events that Xlib has already read sit in its own queue, where poll cannot see them; without
    // XPending the wait could sleep past them.
    if (display == nullptr || !connection_.Usable() || XPending(display) > 0) return;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    // A signal ends the wait early (EINTR), which is what it should do.
    poll(&connection, 1, static_cast<int>(longest.count()));
}

bool X11Backend::HasDrawable(NativeWindow* window) { return connection_.Usable() && windows_.Find(window) != nullptr; }

std::vector<PIXELFORMATDESCRIPTOR> X11Backend::PixelFormats(NativeWindow* window) {
    if (windows_.Find(window) == nullptr) return {};
    return glx_.PixelFormats();
}

bool X11Backend::SetPixelFormat(NativeWindow* native, int format) {
    X11Window* window = windows_.Find(native);
    return window != nullptr && glx_.SetPixelFormat(*window, format);
}

NativeContext* X11Backend::CreateContext(NativeWindow* window, int pixelFormat) {
    return windows_.Find(window) != nullptr ? glx_.CreateContext(pixelFormat) : nullptr;
}

bool X11Backend::MakeCurrent(NativeWindow* native, NativeContext* context, int) {
    X11Window* window = windows_.Find(native);
    return window != nullptr && glx_.MakeCurrent(*window, context);
}

bool X11Backend::ReleaseCurrent() { return glx_.ReleaseCurrent(); }

bool X11Backend::DeleteContext(NativeContext* context) { return glx_.DeleteContext(context); }

bool X11Backend::SwapBuffers(NativeWindow* native, NativeContext* current) {
    X11Window* window = windows_.Find(native);
    return window != nullptr && glx_.SwapBuffers(*window, current);
}

}  // namespace x11
}  // namespace winlayer
