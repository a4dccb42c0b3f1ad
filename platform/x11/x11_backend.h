// The desktop backend: Xlib windows, a menu bar drawn with Xft, GL through
// GLX; X11Backend is its one object: the connection, its windows and GL.
//
// Implemented:
//  - fixed-size top-level window: title (WM_NAME, _NET_WM_NAME), WM_CLASS,
//    size hints min = max, Motif hints without resize, minimise, maximise;
//    WM_DELETE_WINDOW and _NET_WM_PING; _NET_WM_ICON from the icon group
//  - menu bar and drop-downs drawn by us (DejaVu Sans through Xft, else the
//    core font "fixed", else a bitmap font of our own; pixmap double
//    buffering), its rows and items as tall as the font makes them and the
//    titles in more rows where one does not hold them: check marks, grayed
//    items, the title and item that the core's menu tracking selects, by
//    pointer and by keyboard (F10, Alt);
//    drop-downs placed by the core's rule, below or above the bar, within
//    the RANDR monitor that holds their title; an open menu closes when its
//    window moves
//  - every pointer event of the client window reported, inside it or out:
//    buttons 1, 2, 3 with the held buttons, motion, wheel (buttons 4 and 5);
//    the mouse capture as a pointer grab; keys with virtual-key codes (the
//    letters' by their places where the layout gives no Latin letter), scan
//    codes, auto-repeat and Alt; the keyboard lost to another window, and
//    another program's grab (crossing or focus events in grab mode), which
//    leave no Alt alone
//  - the client area's place on the screen, whenever the frame is placed;
//    its size asked back when another program changes it; a window that is
//    not viewable reported iconic, so that the frame loop waits
//  - HiDPI screens: a whole scale (ONDREL_SCALE, GDK_SCALE, Xft.dpi / 96;
//    core/desktop_scale.h): the window, its size hints and the size it asks
//    back for scale times the client size, pointer and wheel positions and
//    the client origin divided by it, the program's frame drawn into a
//    framebuffer object of the client size and blitted with each pixel
//    scale x scale (GL_NEAREST; one to one at scale 1, the same path), the
//    menus' Xft font and lengths scale times as large
//  - GLX 1.3 pixel formats (double-buffered RGBA 8/8/8, closest depth),
//    legacy contexts, swap control where GLX lists it, else a 60 Hz pace
//  - X errors trapped into failed calls, the others reported once for each
//    resource; a window that another program destroys, and on a lost
//    connection every window, is destroyed through the core, and the program
//    ends through its normal path
// Missing:
//  - resizable windows (the size is fixed)
//  - a scale for each monitor (one for the whole screen), fractional scales;
//    the core font "fixed" of the menus' second fallback is not scaled
//  - keyboard mnemonics (Alt with an item's letter); the underline is drawn
//  - input methods: keys give virtual-key codes only, no WM_CHAR text
#pragma once

#include "core/backend.h"
#include "core/native_objects.h"
#include "x11/glx_context.h"
#include "x11/x11_display.h"
#include "x11/x11_window.h"

#include <vector>

namespace winlayer::x11 {

class X11Backend final : public Backend {
public:
    X11Backend() : glx_(connection_) {}
    // Contexts current on a window are released before that window is destroyed, while glx_ and
    // the connection still exist.
    ~X11Backend() override;

    bool OpenDisplay() override;
    std::string DisplayFailure() const override;

    NativeWindow* CreateNativeWindow(const NativeWindowParams& params) override;
    void ShowNativeWindow(NativeWindow* window) override;
    void DestroyNativeWindow(NativeWindow* window) override;
    void MenuChanged(NativeWindow* window) override;
    void CapturePointer(NativeWindow* window, bool captured) override;
    void PumpNativeEvents() override;
    void WaitForNativeEvents(std::chrono::milliseconds longest) override;
    bool HasDrawable(NativeWindow* window) override;

    std::vector<PIXELFORMATDESCRIPTOR> PixelFormats(NativeWindow* window) override;
    bool SetPixelFormat(NativeWindow* window, int format) override;
    NativeContext* CreateContext(NativeWindow* window, int pixelFormat) override;
    bool MakeCurrent(NativeWindow* window, NativeContext* context, int pixelFormat) override;
    bool ReleaseCurrent() override;
    bool DeleteContext(NativeContext* context) override;
    bool SwapBuffers(NativeWindow* window, NativeContext* current) override;

private:
    X11Window* FindByXWindow(Window w) const;

    // x11_input.cpp: native events to notifications.
    void Dispatch(XEvent& event);
    void DispatchPointer(X11Window& window, const XEvent& event);
    void DispatchKey(X11Window& window, const XEvent& event);
    void DispatchClientMessage(X11Window& window, const XEvent& event);
    void ReportClientOrigin(const X11Window& window);

    Connection connection_;  // declared first: destroyed last
    Glx glx_;
    NativeObjects<X11Window> windows_;
    // A keyboard mapping change empties it, so the next key without a Latin letter loads it again.
    std::vector<UINT> placeLetters_;  // by keycode: the letter of its place; loaded when first needed
};

}  // namespace winlayer::x11
