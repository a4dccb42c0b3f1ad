// Drives a program on an X server as a user and a window manager would:
// pointer and keys through XTest, the close box as a WM_DELETE_WINDOW client
// message, screenshots with XGetImage.
#pragma once

#include "image.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

class XDriver {
public:
    explicit XDriver(const std::string& display);
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;
    ~XDriver();

    bool Connected() const { return display_ != nullptr; }
    Window root() const { return root_; }

    // The mapped top-level window with this title; 0 when none shows up in time.
    Window WaitForWindow(const std::string& title, std::chrono::milliseconds timeout);
    // The mapped drop-down menu window; 0 when none is open.
    Window FindDropDown();
    Rect Geometry(Window window);  // in root coordinates; empty for a window that is gone
    std::vector<Window> Children(Window window);
    Window Parent(Window window);  // 0 for a window that is gone
    Window Root() const { return root_; }
    bool Viewable(Window window);

    // A window property: its items (bytes, or 32-bit values as longs).
    std::vector<long> Property(Window window, const char* name);
    std::string TextProperty(Window window, const char* name);
    Atom AtomNamed(const char* name);

    // Maps a window of our own over the area, then takes it away again.
    void CoverAndUncover(const Rect& area);

    // Places or sizes a top-level window, as a window manager does.
    void MoveWindow(Window window, int x, int y);
    void ResizeWindow(Window window, int width, int height);
    // Asks the window manager, as a user would: minimise the window (the
    // window mapped again restores it), or show another desktop (from 0).
    void Iconify(Window window);
    void Restore(Window window);
    void ShowDesktop(long desktop);
    // Gives the screen this size through RANDR, no larger than the server
    // started with; false when the server refused. The size lasts while the
    // driver is connected: the server forgets the modes that a client made
    // when it goes.
    bool SetScreenSize(int width, int height);
    // Divides the screen into these monitors (RANDR 1.5), as two screens of
    // different sizes side by side show it.
    bool SetMonitors(const std::vector<Rect>& monitors);
    // Sets the X resources of the screen (RESOURCE_MANAGER on the root), as
    // `xrdb` does: "Xft.dpi:\t192\n".
    void SetResources(const std::string& resources);
    // Destroys another program's window, as `xdotool windowclose` does.
    void DestroyWindow(Window window);

    void MoveTo(int x, int y);
    void Button(unsigned button, bool press);
    void Click(int x, int y, unsigned button = 1);
    void Key(KeySym keysym);  // press and release
    void KeyDown(KeySym keysym);
    void KeyUp(KeySym keysym);
    void KeyAt(KeyCode code);  // press and release the key at this place, whatever the layout gives it
    KeyCode KeycodeOf(KeySym keysym);
    void Focus(Window window);
    // Whether the keyboard's focus is on the window or inside it.
    bool HasFocus(Window window);
    // Takes the keyboard from every other client, or gives it back, as a
    // window manager does for its Alt+Tab.
    void GrabKeyboard(bool grab);
    void SendDeleteWindow(Window window);

    Image Capture(const Rect& area);
    // The window's own pixels, where the screen cannot be read (XWayland's root shows no window).
    Image CaptureWindow(Window window);

private:
    Image CaptureOf(Drawable drawable, const Rect& area);
    Window FindByTitle(Window under, const std::string& title);
    bool AwaitServer(const std::function<bool()>& handled);
    void QueryPointer(int& x, int& y, unsigned& mask);
    bool KeyIsDown(KeyCode code);

    Display* display_ = nullptr;
    Window root_ = 0;
};

}  // namespace e2e
