// The browser backend (WebAssembly): the page's canvas is the window's client
// area, web_page.js builds the menu bar and the close box around it and
// queues the page's input (the page itself is page/); GL goes through our subset over
// WebGL (web_gl.h).
//
// Implemented:
//  - one window: its title in the page and document.title, icon group as the
//    favicon, a 640 × 480 CSS-pixel canvas whose backing store follows
//    devicePixelRatio as it changes: the client size times the ratio's whole
//    part, the program's 640 × 480 frame shown in it with each pixel a block
//    of that many pixels a side (the browser resamples only the rest of the
//    ratio); a frame the canvas already shows is not drawn again
//  - the menu bar from the menu model, drawn as the core's menu tracking says:
//    texts as the model shows them with the mnemonic underlined, check marks,
//    grayed items, the highlighted item; the bar's and the drop-down's pointer
//    events reported as menu hits, presses and releases elsewhere on the page
//    as outside the menu
//  - input queued by the DOM callbacks and reported in PumpNativeEvents:
//    every pointer event with the buttons held (pointer capture while one is
//    held, so events outside the canvas come too), touch as the mouse's
//    gestures, wheel notches, keys with
//    virtual-key and scan codes, focus loss, the close box, the canvas's place
//    on the page
//  - one double-buffered RGBA format; one WebGL context, restored when the
//    browser loses it; SwapBuffers waits for the next animation frame, giving
//    the thread back to the browser
// Missing:
//  - several windows, resizing; the page hidden, the program waits with its frames
#pragma once

#include "core/backend.h"
#include "core/native_objects.h"

namespace winlayer::web {

class WebWindow : public NativeWindow {
public:
    explicit WebWindow(const NativeWindowParams& params) : params(params) {}
    NativeWindowParams params;
};

class WebBackend final : public Backend {
public:
    ~WebBackend() override;

    bool OpenDisplay() override;
    std::string DisplayFailure() const override { return "cannot open display \"the page's canvas\""; }

    NativeWindow* CreateNativeWindow(const NativeWindowParams& params) override;
    void ShowNativeWindow(NativeWindow* window) override;
    void DestroyNativeWindow(NativeWindow* window) override;
    void MenuChanged(NativeWindow* window) override;
    void PumpNativeEvents() override;
    bool HasDrawable(NativeWindow* window) override;

    std::vector<PIXELFORMATDESCRIPTOR> PixelFormats(NativeWindow* window) override;
    bool SetPixelFormat(NativeWindow* window, int format) override;
    NativeContext* CreateContext(NativeWindow* window, int pixelFormat) override;
    bool MakeCurrent(NativeWindow* window, NativeContext* context, int pixelFormat) override;
    bool ReleaseCurrent() override;
    bool DeleteContext(NativeContext* context) override;
    bool SwapBuffers(NativeWindow* window, NativeContext* current) override;

private:
    // web_input.cpp: one queued page event to notifications.
    void Deliver(const int* event);

    NativeObjects<WebWindow> windows_;       // the page has one canvas: one window
    NativeObjects<NativeContext> contexts_;  // and one WebGL context
};

}  // namespace winlayer::web
