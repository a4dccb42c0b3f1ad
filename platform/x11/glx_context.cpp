/*
 * Turns the X server's framebuffer configs into numbered pixel formats and runs legacy GL contexts
 * on them. LoadFormats fills formats_ and descriptors_ side by side, and CreateContext indexes
 * both without loading them, so PixelFormats or SetPixelFormat has to run first. MakeCurrent binds
 * a framebuffer object of the client size for the program to draw into; SwapBuffers blits it
 * enlarged into the window's back buffer, binds it again and swaps. Where that framebuffer cannot
 * be had, drawing goes straight to the window and the blit is skipped.
 */
#include "x11/glx_context.h"

#include "core/pixel_format.h"

#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace winlayer::x11 {

namespace {

// The query's return code is dropped: value starts at 0, so a query that fails without writing it
// reads as 0.
int Attribute(Display* display, GLXFBConfig config, int attribute) {
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

// The formats that GL windows can use: double-buffered RGBA with 8 bits per
// colour channel, without multisampling, which a pixel format cannot describe.
bool OfferedAsPixelFormat(Display* display, GLXFBConfig config) {
    if (!Attribute(display, config, GLX_DOUBLEBUFFER)) return false;
    if (Attribute(display, config, GLX_SAMPLE_BUFFERS) != 0) return false;
    // Render and drawable types are bit masks, so a single bit is tested; the channel sizes below
    // are plain numbers.
    if (!(Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT)) return false;
    if (!(Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT)) return false;
    if (!Attribute(display, config, GLX_X_RENDERABLE)) return false;
    if (Attribute(display, config, GLX_RED_SIZE) != 8 || Attribute(display, config, GLX_GREEN_SIZE) != 8 ||
        Attribute(display, config, GLX_BLUE_SIZE) != 8)
        return false;
    // SetPixelFormat needs the config's visual for the window, so a config without one is refused
    // here.
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    if (visual == nullptr) return false;
    XFree(visual);
    return true;
}

// How a format looks to ChoosePixelFormat and DescribePixelFormat.
PIXELFORMATDESCRIPTOR Describe(Display* display, GLXFBConfig config) {
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    // The server's slow configs are those it runs without acceleration.
    if (Attribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG) format.dwFlags |= PFD_GENERIC_FORMAT;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cRedBits = static_cast<BYTE>(Attribute(display, config, GLX_RED_SIZE));
    format.cGreenBits = static_cast<BYTE>(Attribute(display, config, GLX_GREEN_SIZE));
    format.cBlueBits = static_cast<BYTE>(Attribute(display, config, GLX_BLUE_SIZE));
    format.cAlphaBits = static_cast<BYTE>(Attribute(display, config, GLX_ALPHA_SIZE));
    format.cColorBits = static_cast<BYTE>(format.cRedBits + format.cGreenBits + format.cBlueBits + format.cAlphaBits);
    format.cDepthBits = static_cast<BYTE>(Attribute(display, config, GLX_DEPTH_SIZE));
    format.cStencilBits = static_cast<BYTE>(Attribute(display, config, GLX_STENCIL_SIZE));
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

// The framebuffer calls of GL 3.0 and ARB_framebuffer_object, from the driver.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

template <typename Call>
void Load(Call& call, const char* name) {
    call = reinterpret_cast<Call>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The calls as the driver gives them; a null entry where it has none.
const FramebufferCalls& LoadedFramebufferCalls() {
    // Filled on the first call and shared by the contexts from then on, so the swap reaches the
    // calls without asking GL again.
    static const FramebufferCalls calls = [] {
        FramebufferCalls loaded;
        Load(loaded.genFramebuffers, "glGenFramebuffers");
        Load(loaded.bindFramebuffer, "glBindFramebuffer");
        Load(loaded.deleteFramebuffers, "glDeleteFramebuffers");
        Load(loaded.framebufferRenderbuffer, "glFramebufferRenderbuffer");
        Load(loaded.checkFramebufferStatus, "glCheckFramebufferStatus");
        Load(loaded.genRenderbuffers, "glGenRenderbuffers");
        Load(loaded.bindRenderbuffer, "glBindRenderbuffer");
        Load(loaded.deleteRenderbuffers, "glDeleteRenderbuffers");
        Load(loaded.renderbufferStorage, "glRenderbufferStorage");
        Load(loaded.blitFramebuffer, "glBlitFramebuffer");
        return loaded;
    }();
    return calls;
}

// Null where the current context has no framebuffer objects.
const FramebufferCalls* CurrentFramebufferCalls() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // atoi stops at the first dot: a version string starting with "4.6" gives 4 and passes, one
    // starting with "2.1" gives 2 and needs the extension.
    const bool offered = (version != nullptr && std::atoi(version) >= 3) ||
                         (extensions != nullptr && ListsExtension(extensions, "GL_ARB_framebuffer_object"));
    // Asked before the addresses are looked at, because GLX may return a non-null address for a
    // function that the context does not support.
    if (!offered) return nullptr;
    const FramebufferCalls& calls = LoadedFramebufferCalls();
    const bool complete = calls.genFramebuffers && calls.bindFramebuffer && calls.deleteFramebuffers &&
                          calls.framebufferRenderbuffer && calls.checkFramebufferStatus && calls.genRenderbuffers &&
                          calls.bindRenderbuffer && calls.deleteRenderbuffers && calls.renderbufferStorage &&
                          calls.blitFramebuffer;
    return complete ? &calls : nullptr;
}

// The depth and stencil buffer that the pixel format has, 0 for none.
GLenum DepthStencilFormat(int depthBits, int stencilBits) {
    // Stencil bits come only in a packed format with depth, so 0 depth and 8 stencil bits still
    // give GL_DEPTH24_STENCIL8. Without stencil the depth is rounded up to the next size: 24 bits
    // give GL_DEPTH_COMPONENT24, 16 give GL_DEPTH_COMPONENT16.
    if (stencilBits > 0) return depthBits > 24 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH24_STENCIL8;
    if (depthBits > 24) return GL_DEPTH_COMPONENT32;
    if (depthBits > 16) return GL_DEPTH_COMPONENT24;
    if (depthBits > 0) return GL_DEPTH_COMPONENT16;
    return 0;
}

}  // namespace

// Contexts are destroyed also after a lost connection: the driver's side of
// them lives in this process.
Glx::~Glx() {
    if (connection_.display() != nullptr) {
        // GLX puts off destroying a context while it is current, so it is released first.
        if (OwnsCurrentContext()) glXMakeContextCurrent(connection_.display(), None, None, nullptr);
        for (const auto& context : contexts_) glXDestroyContext(connection_.display(), context->context);
    }
    if (configs_ != nullptr) XFree(configs_);
}

bool Glx::LoadFormats() {
    if (formatsLoaded_) return !formats_.empty();
    // Set before the checks, so a failure is remembered too: later calls find formats_ empty and
    // return false without reporting again.
    formatsLoaded_ = true;
    Display* display = connection_.display();
    int errorBase = 0;
    int eventBase = 0;
    int major = 0;
    int minor = 0;
    // FBConfigs came with GLX 1.3: 1.2 is refused, 1.4 passes.
    if (!glXQueryExtension(display, &errorBase, &eventBase) || !glXQueryVersion(display, &major, &minor) ||
        (major == 1 && minor < 3)) {
        ReportFailure("GLX", "the X server offers no GLX 1.3");
        return false;
    }
    int count = 0;
    configs_ = glXGetFBConfigs(display, connection_.screen(), &count);
    for (int i = 0; i < count; ++i) {
        if (!OfferedAsPixelFormat(display, configs_[i])) continue;
        // Both vectors grow together, so pixel format n has its config and its description at
        // index n - 1. A config that is skipped takes no number.
        formats_.push_back(configs_[i]);
        descriptors_.push_back(Describe(display, configs_[i]));
    }

    const char* extensions = glXQueryExtensionsString(display, connection_.screen());
    // The EXT call is preferred: it names the window it acts on, while the other two take only an
    // interval and depend on what is current.
    if (ListsExtension(extensions, "GLX_EXT_swap_control")) swapControl_ = SwapControl::Ext;
    else if (ListsExtension(extensions, "GLX_MESA_swap_control")) swapControl_ = SwapControl::Mesa;
    else if (ListsExtension(extensions, "GLX_SGI_swap_control")) swapControl_ = SwapControl::Sgi;
    return !formats_.empty();
}

std::vector<PIXELFORMATDESCRIPTOR> Glx::PixelFormats() {
    if (!connection_.Usable() || !LoadFormats()) return {};
    return descriptors_;
}

// The format must be between 1 and the size of the list that PixelFormats returns; 0 would index
// before the first entry.
bool Glx::SetPixelFormat(X11Window& window, int format) {
    if (!connection_.Usable() || !LoadFormats()) return false;
    XVisualInfo* visual =
        glXGetVisualFromFBConfig(connection_.display(), formats_[static_cast<std::size_t>(format - 1)]);
    if (visual == nullptr) return false;
    const bool ok = window.UseVisual(visual);
    XFree(visual);
    return ok;
}

GlxContext* Glx::CreateContext(int format) {
    if (!connection_.Usable()) return nullptr;
    ErrorTrap trap(connection_.display());
    GLXContext context = glXCreateNewContext(connection_.display(), formats_[static_cast<std::size_t>(format - 1)],
                                             GLX_RGBA_TYPE, nullptr, True);
    // X errors arrive apart from the return value, so a handle may come back although the server
    // refused the request. Such a context is destroyed here and never reaches contexts_.
    if (!trap.Succeeded() || context == nullptr) {
        ReportFailure("glXCreateNewContext", context == nullptr ? "no context" : trap.ErrorText());
        if (context != nullptr) glXDestroyContext(connection_.display(), context);
        return nullptr;
    }
    auto owned = std::make_unique<GlxContext>();
    owned->context = context;
    // The bits are kept with the context so that BindClientFramebuffer can build buffers like
    // those the pixel format promised.
    const PIXELFORMATDESCRIPTOR& described = descriptors_[static_cast<std::size_t>(format - 1)];
    owned->alpha = described.cAlphaBits > 0;
    owned->depthBits = described.cDepthBits;
    owned->stencilBits = described.cStencilBits;
    return contexts_.Add(std::move(owned));
}

// Compares the thread's context with the handles held here, so that a context made by someone else
// is never released by this object.
bool Glx::OwnsCurrentContext() const {
    const GLXContext current = glXGetCurrentContext();
    return current != nullptr &&
           std::any_of(contexts_.begin(), contexts_.end(), [current](const auto& c) { return c->context == current; });
}

bool Glx::MakeCurrent(X11Window& window, NativeContext* native) {
    GlxContext* context = contexts_.Find(native);
    if (context == nullptr || !connection_.Usable()) return false;
    ErrorTrap trap(connection_.display());
    const Bool made = glXMakeContextCurrent(connection_.display(), window.client(), window.client(), context->context);
    if (!trap.Succeeded() || !made) {
        ReportFailure("glXMakeContextCurrent", made ? trap.ErrorText() : "refused");
        return false;
    }
    // Done after the context is current, since the MESA and SGI interval calls need one, and once
    // for each window.
    if (!window.swapIntervalSet) EnableSwapControl(window);
    // A framebuffer that cannot be made does not fail the call: the context is current and the
    // program then draws into the window itself.
    BindClientFramebuffer(*context, window);
    return true;
}

void Glx::BindClientFramebuffer(GlxContext& context, const X11Window& window) {
    const FramebufferCalls* gl = CurrentFramebufferCalls();
    const int width = window.clientWidth();
    const int height = window.clientHeight();
    // The first time a context is made current its viewport and scissor box
    // are the window's size, as GL sets them: the client size, not the screen's.
    const bool first = !context.madeCurrentOnce;
    context.madeCurrentOnce = true;
    if (gl == nullptr) {
        if (!framebufferFailureReported_)
            ReportFailure("scaling the picture", "the GL context offers no framebuffer objects");
        framebufferFailureReported_ = true;
        return;
    }
    // Rebuilt only when the size differs, for example when a context used at 640 x 480 is made
    // current on an 800 x 600 window. With an unchanged size the buffers and their contents stay.
    if (context.framebuffer == 0 || context.width != width || context.height != height) {
        if (context.framebuffer != 0) {
            gl->deleteFramebuffers(1, &context.framebuffer);
            gl->deleteRenderbuffers(1, &context.colour);
            if (context.depthStencil != 0) gl->deleteRenderbuffers(1, &context.depthStencil);
            // Zeroed at once: if the new framebuffer turns out incomplete, the context is left
            // with 0, which PresentClientFramebuffer takes as nothing to copy.
            context.framebuffer = context.colour = context.depthStencil = 0;
        }
        GLuint framebuffer = 0;
        GLuint colour = 0;
        GLuint depthStencil = 0;
        gl->genFramebuffers(1, &framebuffer);
        gl->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl->genRenderbuffers(1, &colour);
        gl->bindRenderbuffer(GL_RENDERBUFFER, colour);
        gl->renderbufferStorage(GL_RENDERBUFFER, context.alpha ? GL_RGBA8 : GL_RGB8, width, height);
        gl->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        if (const GLenum format = DepthStencilFormat(context.depthBits, context.stencilBits); format != 0) {
            gl->genRenderbuffers(1, &depthStencil);
            gl->bindRenderbuffer(GL_RENDERBUFFER, depthStencil);
            gl->renderbufferStorage(GL_RENDERBUFFER, format, width, height);
            // A packed format goes to the combined attachment point, a depth-only one to the depth
            // point; a mismatch would leave the framebuffer incomplete.
            gl->framebufferRenderbuffer(GL_FRAMEBUFFER,
                                        context.stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                        GL_RENDERBUFFER, depthStencil);
        }
        gl->bindRenderbuffer(GL_RENDERBUFFER, 0);
        if (gl->checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Back to the window's own buffers before the names are deleted. The context's fields
            // have not been touched yet, so only the locals need freeing.
            gl->bindFramebuffer(GL_FRAMEBUFFER, 0);
            gl->deleteFramebuffers(1, &framebuffer);
            gl->deleteRenderbuffers(1, &colour);
            if (depthStencil != 0) gl->deleteRenderbuffers(1, &depthStencil);
            if (!framebufferFailureReported_)
                ReportFailure("scaling the picture", "the framebuffer of the client size is not complete");
            framebufferFailureReported_ = true;
            return;
        }
        context.framebuffer = framebuffer;
        context.colour = colour;
        context.depthStencil = depthStencil;
        context.width = width;
        context.height = height;
    }
    // Needed also when nothing was rebuilt, as the program's drawing must land here after each
    // MakeCurrent.
    gl->bindFramebuffer(GL_FRAMEBUFFER, context.framebuffer);
    // Later calls leave both boxes alone, since by then they may hold the program's own values.
    if (first) {
        glViewport(0, 0, width, height);
        glScissor(0, 0, width, height);
    }
}

void Glx::PresentClientFramebuffer(GlxContext& context, const X11Window& window) {
    // A framebuffer was made only where the context offers the calls: the
    // swap reads no version or extension string.
    if (context.framebuffer == 0) return;
    const FramebufferCalls* gl = &LoadedFramebufferCalls();
    // The scissor test cuts a blit too: the program's own is kept.
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissor) glDisable(GL_SCISSOR_TEST);
    gl->bindFramebuffer(GL_READ_FRAMEBUFFER, context.framebuffer);
    // Framebuffer 0 is the window itself, whose back buffer receives the copy.
    gl->bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At scale 2 a 640 x 480 frame fills 1280 x 960 window pixels, each source pixel a 2 x 2
    // block. Only colour is copied, as depth and stencil are not shown.
    const int scale = window.scale();
    gl->blitFramebuffer(0, 0, context.width, context.height, 0, 0, context.width * scale, context.height * scale,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and the draw binding together, so the next frame's drawing and
    // reading both return to the client framebuffer.
    gl->bindFramebuffer(GL_FRAMEBUFFER, context.framebuffer);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

bool Glx::ReleaseCurrent() {
    // With none of these contexts current there is nothing to release, which counts as success
    // even on a lost connection.
    if (!OwnsCurrentContext()) return true;
    if (!connection_.Usable()) return false;
    ErrorTrap trap(connection_.display());
    const Bool released = glXMakeContextCurrent(connection_.display(), None, None, nullptr);
    return trap.Succeeded() && released;
}

bool Glx::DeleteContext(NativeContext* native) {
    // Take moves the context out of contexts_, so the object ends with this call whatever GLX
    // answers, and the result is true. An unknown or already deleted context gives false.
    const std::unique_ptr<GlxContext> context = contexts_.Take(native);
    if (!context) return false;
    ErrorTrap trap(connection_.display());
    glXDestroyContext(connection_.display(), context->context);
    // Errors that follow from a lost connection are not reported as a failure of this call.
    if (!trap.Succeeded() && connection_.Usable()) ReportFailure("glXDestroyContext", trap.ErrorText());
    return true;
}

void Glx::ForgetWindow(const X11Window& window) {
    // GL loses its drawable with the window, as on Windows: the context is no longer current.
    if (!OwnsCurrentContext() || glXGetCurrentDrawable() != window.client()) return;
    // The context stays in contexts_ and can be made current on another window; one that is
    // current elsewhere is not disturbed.
    ErrorTrap trap(connection_.display());
    glXMakeContextCurrent(connection_.display(), None, None, nullptr);
}

void Glx::EnableSwapControl(X11Window& window) {
    // Set before the attempt, so a window is tried only once. A failure below sets swapControl_ to
    // Absent for the whole object, and the frames of all its windows are then paced by pacer_.
    window.swapIntervalSet = true;
    using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
    using SwapIntervalInt = int (*)(int);
    using SwapIntervalUnsigned = int (*)(unsigned);
    auto address = [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
    ErrorTrap trap(connection_.display());
    bool set = false;
    switch (swapControl_) {
    case SwapControl::Ext:
        // The EXT call returns nothing, so its failure shows only through the trap; the MESA and
        // SGI calls return 0 on success. An interval of 1 waits for one vertical blank per swap.
        if (auto f = reinterpret_cast<SwapIntervalExt>(address("glXSwapIntervalEXT"))) {
            f(connection_.display(), window.client(), 1);
            set = true;
        }
        break;
    case SwapControl::Mesa:
        if (auto f = reinterpret_cast<SwapIntervalUnsigned>(address("glXSwapIntervalMESA"))) set = f(1) == 0;
        break;
    case SwapControl::Sgi:
        if (auto f = reinterpret_cast<SwapIntervalInt>(address("glXSwapIntervalSGI"))) set = f(1) == 0;
        break;
    case SwapControl::Absent: break;
    }
    // Without an interval the swap does not wait: the frames are paced here instead.
    if (!trap.Succeeded() || !set) swapControl_ = SwapControl::Absent;
}

bool Glx::SwapBuffers(X11Window& window, NativeContext* current) {
    if (!connection_.Usable()) return false;
    GlxContext* context = contexts_.Find(current);
    // The blit works on the current context, so it is left out when that context draws to another
    // window; the swap itself still follows.
    if (context != nullptr && glXGetCurrentDrawable() == window.client()) PresentClientFramebuffer(*context, window);
    // Without swap control the frame waits for its deadline before it is
    // shown, as a swap synchronised to the display would: the frames appear on
    // the 60 Hz grid however long each one took to draw.
    if (swapControl_ == SwapControl::Absent) pacer_.WaitForNextFrame();
    glXSwapBuffers(connection_.display(), window.client());
    // Asked again after the swap, because the connection can be lost during it.
    return connection_.Usable();
}

}  // namespace winlayer::x11
