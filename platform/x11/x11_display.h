// The connection to the X server: opening it, the atoms the backend uses,
// X errors turned into failed calls, and loss of the connection.
#pragma once

#include <windows.h>

#include <X11/Xlib.h>

#include <string>

namespace winlayer::x11 {

// The pointer events that our windows select and that the grabs ask for.
constexpr unsigned int kPointerEventMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct Atoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom netWmPing;
    Atom netWmName;
    Atom netWmIcon;
    Atom netWmPid;
    Atom netWmWindowType;
    Atom netWmWindowTypeNormal;
    Atom netWmWindowTypeDropdownMenu;
    Atom motifWmHints;
    Atom utf8String;
};

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Opens $DISPLAY. False when no server answers.
    bool Open();
    // $DISPLAY as it was when Open ran, "" when unset.
    const std::string& Name() const { return name_; }

    // Open and not lost: the only state in which the backend makes requests
    // that ask for something; after a loss it only frees what it holds.
    bool Usable() const;
    // True once, on the first call after the connection broke.
    bool TakeLoss();

    Display* display() const { return display_; }
    int screen() const { return screen_; }
    Window root() const { return root_; }
    // The screen's size as it is now: RANDR resizes it while we run, and
    // the root window's ConfigureNotify says so (Xlib's DisplayWidth keeps
    // the size of the start).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void ScreenResized(int width, int height);
    // The monitor (RANDR) that holds the point, else the one nearest to it;
    // the whole screen where the server tells of no monitors.
    RECT MonitorAt(int x, int y) const;
    const Atoms& atoms() const { return atoms_; }
    bool detectableAutoRepeat() const { return detectableAutoRepeat_; }
    // The whole factor by which windows are shown (core/desktop_scale.h),
    // chosen when the display opens: ONDREL_SCALE, GDK_SCALE, Xft.dpi.
    int scale() const { return scale_; }

private:
    Display* display_ = nullptr;
    int screen_ = 0;
    Window root_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    Atoms atoms_{};
    std::string name_;
    bool detectableAutoRepeat_ = false;
    int scale_ = 1;
    bool lossReported_ = false;
};

// Brackets X calls that may fail: errors they raise are recorded here
// instead of reaching the default handler, which would end the process.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    ~ErrorTrap();

    // Waits for the server to answer the calls made since the trap was set;
    // true when none of them raised an error.
    bool Succeeded();
    // The first error's text, "" when there was none.
    const std::string& ErrorText() const { return errorText_; }

private:
    Display* display_;
    ErrorTrap* outer_;
    bool ended_ = false;
    int errorCode_ = 0;
    std::string errorText_;
    friend int RecordError(Display*, XErrorEvent*);
};

// Writes "<program>: <what> failed: <reason>" to the standard error.
void ReportFailure(const char* what, const std::string& reason);

}  // namespace winlayer::x11
