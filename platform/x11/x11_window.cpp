#include "x11/x11_window.h"

#include "core/startup.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace winlayer::x11 {

namespace {

// The frame's colour shows in the client area until the first frame is presented.
constexpr unsigned short kFrameGrey = 0xABAB;

// StructureNotifyMask on both: their DestroyNotify tells that another program destroyed them.
constexpr long kClientEvents = ExposureMask | kPointerEventMask | StructureNotifyMask;
// The crossings tell of another program's pointer grab (a window manager's Alt+drag).
constexpr long kFrameEvents =
    KeyPressMask | KeyReleaseMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask | StructureNotifyMask;

// _MOTIF_WM_HINTS: which functions and decorations the window manager offers.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long kMotifFunctions = 1UL << 0;
constexpr unsigned long kMotifDecorations = 1UL << 1;
constexpr unsigned long kMotifFunctionMove = 1UL << 2;
constexpr unsigned long kMotifFunctionClose = 1UL << 5;
constexpr unsigned long kMotifDecorBorder = 1UL << 1;
constexpr unsigned long kMotifDecorTitle = 1UL << 3;
constexpr unsigned long kMotifDecorMenu = 1UL << 4;

}  // namespace

X11Window::X11Window(const Connection& connection, const NativeWindowParams& params)
    : connection_(connection),
      display_(connection.display()),
      hwnd_(params.hwnd),
      clientWidth_(params.clientWidth > 0 ? params.clientWidth : 1),
      clientHeight_(params.clientHeight > 0 ? params.clientHeight : 1),
      scale_(connection.scale()),
      menuHeight_(0),
      resizable_(params.resizable) {
    ErrorTrap trap(display_);
    background_ = AllocateGrey();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = background_.pixel;
    attributes.event_mask = kFrameEvents;
    frame_ = XCreateWindow(display_, connection.root(), 0, 0, static_cast<unsigned>(OnScreenWidth()),
                           static_cast<unsigned>(OnScreenHeight()), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixel | CWEventMask, &attributes);
    // The bar is as tall as its font makes it; the frame grows by that, the client area keeps its size.
    if (params.menuBar != nullptr) {
        menuBar_ = std::make_unique<MenuBar>(connection, frame_, hwnd_, OnScreenWidth(), params.menuBar);
        menuHeight_ = menuBar_->Height();
        XResizeWindow(display_, frame_, static_cast<unsigned>(OnScreenWidth()),
                      static_cast<unsigned>(menuHeight_ + OnScreenHeight()));
    }
    client_ = CreateClient(CopyFromParent, CopyFromParent, 0, false);
    if (!trap.Succeeded()) {
        ReportFailure("XCreateWindow", trap.ErrorText());
        {
            ErrorTrap freeing(display_);  // what the bar made on a frame that failed
            menuBar_.reset();
        }
        frame_ = 0;
        client_ = 0;
        return;
    }
    SetHints(params);
    XMapSubwindows(display_, frame_);
}

X11Window::~X11Window() {
    // What another program destroyed fails to be freed again: nothing to report.
    std::optional<ErrorTrap> gone;
    if (destroyedElsewhere_ && connection_.Usable()) gone.emplace(display_);
    menuBar_.reset();
    if (frame_ == 0) return;
    XDestroyWindow(display_, frame_);
    if (backgroundAllocated_)
        XFreeColors(display_, DefaultColormap(display_, connection_.screen()), &background_.pixel, 1, 0);
    if (clientColormap_ != 0) XFreeColormap(display_, clientColormap_);
    XFlush(display_);
}

// A pixel value holds the colour only in the screen's visual (5-6-5 bits at
// depth 16, an index with a colour map): the server picks it. Black when the
// colour map is full.
XColor X11Window::AllocateGrey() {
    XColor grey{};
    grey.red = grey.green = grey.blue = kFrameGrey;
    grey.flags = DoRed | DoGreen | DoBlue;
    backgroundAllocated_ = XAllocColor(display_, DefaultColormap(display_, connection_.screen()), &grey) != 0;
    if (!backgroundAllocated_) grey.pixel = BlackPixel(display_, connection_.screen());
    return grey;
}

// Until GL draws, the client area shows the frame's colour; a GL window has
// no background, since GL covers it whole in every frame.
Window X11Window::CreateClient(Visual* visual, int depth, Colormap colormap, bool forGl) {
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.background_pixel = background_.pixel;
    attributes.border_pixel = 0;
    attributes.event_mask = kClientEvents;
    unsigned long mask = (forGl ? CWBackPixmap : CWBackPixel) | CWBorderPixel | CWEventMask;
    if (colormap != 0) {
        attributes.colormap = colormap;
        mask |= CWColormap;
    }
    return XCreateWindow(display_, frame_, 0, menuHeight_, static_cast<unsigned>(OnScreenWidth()),
                         static_cast<unsigned>(OnScreenHeight()), 0, depth, InputOutput, visual, mask, &attributes);
}

void X11Window::SetHints(const NativeWindowParams& params) {
    const Atoms& atoms = connection_.atoms();

    XStoreName(display_, frame_, params.title.c_str());
    XChangeProperty(display_, frame_, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(params.title.data()), static_cast<int>(params.title.size()));

    // The program's name, and as its class the name with a capital, as X programs do.
    std::string name = ProgramName();
    std::string className = name;
    if (!className.empty()) className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
    XClassHint classHint{name.data(), className.data()};
    XSetClassHint(display_, frame_, &classHint);

    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(display_, frame_, &wmHints);

    XSizeHints* sizeHints = XAllocSizeHints();
    const int frameHeight = menuHeight_ + OnScreenHeight();
    sizeHints->flags = PSize | PMinSize | (params.resizable ? 0 : PMaxSize);
    sizeHints->width = sizeHints->min_width = sizeHints->max_width = OnScreenWidth();
    sizeHints->height = sizeHints->min_height = sizeHints->max_height = frameHeight;
    XSetWMNormalHints(display_, frame_, sizeHints);
    XFree(sizeHints);

    if (!params.resizable) {
        MotifHints motif{kMotifFunctions | kMotifDecorations, kMotifFunctionMove | kMotifFunctionClose,
                         kMotifDecorBorder | kMotifDecorTitle | kMotifDecorMenu, 0, 0};
        XChangeProperty(display_, frame_, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&motif), 5);
    }

    Atom protocols[] = {atoms.wmDeleteWindow, atoms.netWmPing};
    XSetWMProtocols(display_, frame_, protocols, 2);

    const Atom type = atoms.netWmWindowTypeNormal;
    XChangeProperty(display_, frame_, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(display_, frame_, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    // _NET_WM_ICON: width, height and ARGB pixels of each image, one after
    // the other; Xlib passes 32-bit items as longs.
    std::vector<long> icon;
    for (const IconImage& image : params.icons) {
        if (image.width <= 0 || image.height <= 0 ||
            image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            continue;
        icon.push_back(image.width);
        icon.push_back(image.height);
        for (std::uint32_t pixel : image.argb) icon.push_back(static_cast<long>(pixel));
    }
    if (!icon.empty())
        XChangeProperty(display_, frame_, atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

void X11Window::Show() {
    XMapRaised(display_, frame_);
    XFlush(display_);
}

bool X11Window::UseVisual(XVisualInfo* visual) {
    ErrorTrap trap(display_);
    const Colormap colormap = XCreateColormap(display_, connection_.root(), visual->visual, AllocNone);
    const Window client = CreateClient(visual->visual, visual->depth, colormap, true);
    if (!trap.Succeeded()) {
        ReportFailure("creating the GL window", trap.ErrorText());
        return false;
    }
    XMapWindow(display_, client);
    XDestroyWindow(display_, client_);
    if (clientColormap_ != 0) XFreeColormap(display_, clientColormap_);
    replacedClient_ = client_;
    client_ = client;
    clientColormap_ = colormap;
    return true;
}

void X11Window::KeepFixedSize(int width, int height) {
    constexpr int kMostRequestsInARow = 3;
    const int frameWidth = OnScreenWidth();
    const int frameHeight = menuHeight_ + OnScreenHeight();
    if (resizable_ || (width == frameWidth && height == frameHeight)) {
        refusedResizes_ = 0;
        return;
    }
    const bool again = width == lastWrongWidth_ && height == lastWrongHeight_;
    refusedResizes_ = again ? refusedResizes_ + 1 : 1;
    lastWrongWidth_ = width;
    lastWrongHeight_ = height;
    if (refusedResizes_ > kMostRequestsInARow) return;
    XResizeWindow(display_, frame_, static_cast<unsigned>(frameWidth), static_cast<unsigned>(frameHeight));
}

bool X11Window::Owns(Window w) const {
    return w == frame_ || IsClient(w) || (menuBar_ != nullptr && menuBar_->Owns(w));
}

}  // namespace winlayer::x11
