// GL through GLX: pixel formats from the FBConfigs, legacy contexts, and the
// buffer swap at the display's pace.
//
// The program draws into a framebuffer object of its client size, never
// into the window itself: the swap copies it into the window's back buffer
// with each pixel scale x scale (nearest, so never blurred; one to one at
// scale 1, the same path) and swaps. The program's viewport and its calls
// stay those of a 640 x 480 window.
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
    // The buffers of the pixel format that the context was made for.
    bool alpha = false;
    int depthBits = 0;
    int stencilBits = 0;
    // What the program draws into, of the window's client size; 0 where the
    // context offers no framebuffer objects and the program draws straight
    // into the window.
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    int width = 0;
    int height = 0;
    bool madeCurrentOnce = false;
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
    // `current`: the context current on the window, null when none is.
    bool SwapBuffers(X11Window& window, NativeContext* current);
    // The window is about to go: a context current on it is released first.
    void ForgetWindow(const X11Window& window);

private:
    enum class SwapControl { Absent, Ext, Mesa, Sgi };

    bool LoadFormats();
    // The context is current on the window: its framebuffer is the window's
    // client size and bound, as the one the program draws into.
    void BindClientFramebuffer(GlxContext& context, const X11Window& window);
    // Copies the framebuffer into the window's back buffer, scaled.
    void PresentClientFramebuffer(GlxContext& context, const X11Window& window);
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
    bool framebufferFailureReported_ = false;
    FramePacer pacer_;
};

}  // namespace winlayer::x11
