// GL through GLX: pixel formats from the FBConfigs, legacy contexts, and the
// buffer swap at the display's pace.
#pragma once

#include "core/frame_pacer.h"
#include "core/native_objects.h"
#include "x11/x11_display.h"
#include "x11/x11_window.h"

#include <GL/glx.h>

#include <vector>

namespace winlayer::x11 {

class GlxContext final : public NativeContext {
public:
    GLXContext context = nullptr;
};

class Glx {
public:
    explicit Glx(const Connection& connection) : connection_(connection) {}
    Glx(const Glx&) = delete;
    Glx& operator=(const Glx&) = delete;
    ~Glx();

    std::vector<PIXELFORMATDESCRIPTOR> PixelFormats();
    bool SetPixelFormat(X11Window& window, int format);
    GlxContext* CreateContext(int format);
    bool MakeCurrent(X11Window& window, NativeContext* context);
    bool ReleaseCurrent();
    bool DeleteContext(NativeContext* context);
    bool SwapBuffers(X11Window& window);
    // The window is about to go: a context current on it is released first.
    void ForgetWindow(const X11Window& window);

private:
    enum class SwapControl { Absent, Ext, Mesa, Sgi };

    bool LoadFormats();
    // Whether the thread's current GLX context is one of these.
    bool OwnsCurrentContext() const;
    void EnableSwapControl(X11Window& window);

    const Connection& connection_;
    bool formatsLoaded_ = false;
    GLXFBConfig* configs_ = nullptr;                  // everything the server offers
    std::vector<GLXFBConfig> formats_;                // those offered as pixel formats, index + 1
    std::vector<PIXELFORMATDESCRIPTOR> descriptors_;  // the same, as pixel formats describe them
    SwapControl swapControl_ = SwapControl::Absent;
    NativeObjects<GlxContext> contexts_;
    FramePacer pacer_;
};

}  // namespace winlayer::x11
