// The one interface between the window layer's core and a native backend.
//
// The core (window classes, windows, the message queue, menus, device
// contexts) calls only this interface; it never includes a backend's header.
// A backend reports native input upward through notify.h, so the translation
// into window messages lives in the core, once.
//
// Where each part of a backend goes:
//  - platform/<name>/: a class derived from Backend, its windows derived from
//    NativeWindow and its contexts from NativeContext, kept in NativeObjects
//    (core/native_objects.h), with the CMakeLists.txt that is the backend's
//    one build list; the folder is named once in platform/CMakeLists.txt
//  - its factory and probe, declared below beside the others, and its row in
//    the table of backends (kBackends, core/backend_select.cpp)
//  - the layer's wait, WaitFor below: core/wait_thread.cpp where the program's
//    thread may sleep, the backend's own where it must give the thread back
//    to its host (web/web_wait.cpp)
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace winlayer {

// Opaque per-backend objects; the core only stores and hands back pointers.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;
};

class NativeContext {
public:
    virtual ~NativeContext() = default;
};

// One image of an icon group, 32-bit ARGB (0xAARRGGBB), rows top to bottom.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

struct NativeWindowParams {
    HWND hwnd = nullptr;  // the core's handle, passed back in notifications
    std::string title;
    int clientWidth = 0;  // the client area, without menu bar and frame
    int clientHeight = 0;
    HMENU menuBar = nullptr;  // drawn by the backend above the client area; may be null
    bool resizable = false;
    std::vector<IconImage> icons;  // may be empty
};

class Backend {
public:
    virtual ~Backend() = default;

    // Connects to the native window system. False when it cannot.
    virtual bool OpenDisplay() = 0;
    // Why OpenDisplay failed, for the program's one line about it.
    virtual std::string DisplayFailure() const = 0;

    // Null on failure. The window is created hidden.
    virtual NativeWindow* CreateNativeWindow(const NativeWindowParams& params) = 0;
    virtual void ShowNativeWindow(NativeWindow* window) = 0;
    virtual void DestroyNativeWindow(NativeWindow* window) = 0;

    // The menu bar's items or one of its drop-downs changed state
    // (CheckMenuItem, EnableMenuItem): redraw what shows it.
    virtual void MenuChanged(NativeWindow* window) = 0;

    // The window holds the mouse capture (SetCapture) or lets it go: while it
    // holds it, the native system reports every pointer event to it.
    virtual void CapturePointer(NativeWindow* /*window*/, bool /*captured*/) {}

    // Reads every native event waiting, without blocking, and reports each one
    // through notify.h.
    virtual void PumpNativeEvents() = 0;
    // Waits until a native event may be waiting, at most `longest`.
    virtual void WaitForNativeEvents(std::chrono::milliseconds longest);

    // Whether the window can be drawn on (GetDC gives null when not).
    virtual bool HasDrawable(NativeWindow* window) = 0;

    // The pixel formats the window can take, in the order that ChoosePixelFormat
    // counts them (from 1); empty when the window cannot be drawn with OpenGL.
    // The core chooses among them and sees that a window's format is set once.
    virtual std::vector<PIXELFORMATDESCRIPTOR> PixelFormats(NativeWindow* window) = 0;
    // Gives the window the offered format `format` (1-based, already checked against PixelFormats).
    virtual bool SetPixelFormat(NativeWindow* window, int format) = 0;

    // GL contexts. The core keeps each window's pixel format and which context
    // is current, checks every call against them and passes them in; it
    // releases a context before deleting it. A backend keeps only native handles.
    // `pixelFormat` is the window's, as SetPixelFormat gave it.
    virtual NativeContext* CreateContext(NativeWindow* window, int pixelFormat) = 0;  // null on failure
    virtual bool MakeCurrent(NativeWindow* window, NativeContext* context, int pixelFormat) = 0;
    virtual bool ReleaseCurrent() = 0;  // true also when no context is current
    virtual bool DeleteContext(NativeContext* context) = 0;
    // `current` is the context current on the window; null when none is.
    virtual bool SwapBuffers(NativeWindow* window, NativeContext* current) = 0;
};

// The backend in use: the one a test installed, else chosen on first use from
// the table in backend_select.cpp: the one ONDREL_BACKEND names (x11,
// headless; web in a WebAssembly build), else the first whose probe says it
// can run here, else the first (whose OpenDisplay then says why not).
Backend& ActiveBackend();

// Why the backend that the environment chose cannot run the program, in one
// line; empty when it can. The headless backend only runs under a test that
// scripts its input, so ONDREL_BACKEND=headless alone is refused.
std::string BackendRefusal();

// Lets tests and tools install a backend before the program starts.
void InstallBackend(std::unique_ptr<Backend> backend);

// Each backend's factory, and its probe: whether it can run here unasked,
// without opening anything (the desktop's: a display is named).
std::unique_ptr<Backend> CreateHeadlessBackend();
std::unique_ptr<Backend> CreateX11Backend();
bool X11Probe();
std::unique_ptr<Backend> CreateWebBackend();
bool WebProbe();

// Every wait of the layer (Sleep, GetMessageA, the frame pacer) goes through
// here: the thread sleeps on the desktop; in a browser the program is
// suspended so that the page's event loop runs meanwhile.
void WaitFor(std::chrono::nanoseconds duration);

}  // namespace winlayer
