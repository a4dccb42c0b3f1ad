// The native window: a fixed-size top-level frame holding the menu bar and,
// under it, the client window of exactly the client size into which GL draws.
#pragma once

#include "core/backend.h"
#include "x11/x11_display.h"
#include "x11/x11_menu.h"

#include <GL/glx.h>

#include <memory>

namespace winlayer::x11 {

class X11Window final : public NativeWindow {
public:
    X11Window(const Connection& connection, const NativeWindowParams& params);
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;
    ~X11Window() override;

    // False when the server refused the window.
    bool Created() const { return frame_ != 0; }
    void Show();
    // Gives the client window the visual of a GL pixel format; the window
    // that stood in for it until then is replaced.
    bool UseVisual(XVisualInfo* visual);

    // Another program destroyed the frame or the client window: freeing what
    // is left of the window may then fail, without a report.
    void DestroyedElsewhere() { destroyedElsewhere_ = true; }

    bool Owns(Window w) const;
    HWND hwnd() const { return hwnd_; }
    Window frame() const { return frame_; }
    Window client() const { return client_; }
    // The client window, or the one it replaced, whose events may still be queued.
    bool IsClient(Window w) const { return w == client_ || (w == replacedClient_ && w != 0); }
    // The client area as the program sees it; the screen shows it scale()
    // times larger, each of its pixels as scale() x scale().
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    int scale() const { return scale_; }
    MenuBar* menuBar() const { return menuBar_.get(); }
    // The frame was given this size. A fixed-size window asks back for its
    // own, so that a resize by another program (one that the window manager
    // lets through) does not cut it for good; a few times in a row at most,
    // so that a window manager that insists is not fought for ever.
    void KeepFixedSize(int width, int height);

    bool swapIntervalSet = false;

private:
    // The client window's size on the screen.
    int OnScreenWidth() const { return clientWidth_ * scale_; }
    int OnScreenHeight() const { return clientHeight_ * scale_; }
    void SetHints(const NativeWindowParams& params);
    Window CreateClient(Visual* visual, int depth, Colormap colormap, bool forGl);
    XColor AllocateGrey();

    const Connection& connection_;
    Display* display_;
    HWND hwnd_;
    int clientWidth_;
    int clientHeight_;
    int scale_;
    int menuHeight_;  // on the screen, as the bar's font makes it
    bool resizable_;
    int refusedResizes_ = 0;  // of the same wrong size, in a row
    int lastWrongWidth_ = 0;
    int lastWrongHeight_ = 0;
    Window frame_ = 0;
    Window client_ = 0;
    Window replacedClient_ = 0;
    Colormap clientColormap_ = 0;
    XColor background_{};
    bool backgroundAllocated_ = false;
    bool destroyedElsewhere_ = false;
    std::unique_ptr<MenuBar> menuBar_;
};

}  // namespace winlayer::x11
