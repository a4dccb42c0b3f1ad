/*
 * Offers the X server's framebuffer configs as Windows pixel formats and runs GL contexts on them
 * through GLX 1.3. LoadFormats fills two parallel lists once, configs and their descriptions; a
 * pixel format number is a position in them plus one, which SetPixelFormat and CreateContext turn
 * back into a config. MakeCurrent sets up the swap interval the first time a window is used, and
 * SwapBuffers paces the frames itself where that did not work. Error traps around the GLX calls on
 * contexts turn X errors into results that the methods can test.
 */
#include "x11/glx_context.h"

#include "core/pixel_format.h"

#include <algorithm>

namespace winlayer::x11 {

namespace {

int Attribute(Display* display, GLXFBConfig config, int attribute) {
    // The query's return code is not looked at; starting from 0 makes an attribute that it does
    // not fill in read as absent.
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

// The formats that GL windows can use: double-buffered RGBA with 8 bits per
// colour channel, without multisampling, which a pixel format cannot describe.
bool OfferedAsPixelFormat(Display* display, GLXFBConfig config) {
    if (!Attribute(display, config, GLX_DOUBLEBUFFER)) return false;
    if (Attribute(display, config, GLX_SAMPLE_BUFFERS) != 0) return false;
    // The render type is a bit mask, and a config may support other types besides RGBA, so the bit
    // is tested and not the whole value.
    if (!(Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT)) return false;
    if (!(Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT)) return false;
    if (!Attribute(display, config, GLX_X_RENDERABLE)) return false;
    if (Attribute(display, config, GLX_RED_SIZE) != 8 || Attribute(display, config, GLX_GREEN_SIZE) != 8 ||
        Attribute(display, config, GLX_BLUE_SIZE) != 8)
        return false;
    // An X window can only be given a config that has a visual. It is fetched here just to learn
    // whether there is one; SetPixelFormat fetches it again for use.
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

}  // namespace

// Contexts are destroyed also after a lost connection: the driver's side of
// them lives in this process.
Glx::~Glx() {
    if (connection_.display() != nullptr) {
        // GLX puts off destroying a context while it is current, so ours is released first. A
        // current context that is not in contexts_ is left as it is.
        if (OwnsCurrentContext()) glXMakeContextCurrent(connection_.display(), None, None, nullptr);
        for (const auto& context : contexts_) glXDestroyContext(connection_.display(), context->context);
    }
    // The array is freed as a whole; the handles copied from it into formats_ need no freeing of
    // their own.
    if (configs_ != nullptr) XFree(configs_);
}

bool Glx::LoadFormats() {
    if (formatsLoaded_) return !formats_.empty();
    // Set before the work, so that a failure is remembered too: later calls return false without
    // asking the server or reporting again.
    formatsLoaded_ = true;
    Display* display = connection_.display();
    int errorBase = 0;
    int eventBase = 0;
    int major = 0;
    int minor = 0;
    // Version 1.2 is refused, while 1.3, 1.4 and any 2.x pass.
    if (!glXQueryExtension(display, &errorBase, &eventBase) || !glXQueryVersion(display, &major, &minor) ||
        (major == 1 && minor < 3)) {
        ReportFailure("GLX", "the X server offers no GLX 1.3");
        return false;
    }
    int count = 0;
    // Should the server return no array, count stays 0, the loop does not run and the empty list
    // makes the result false.
    configs_ = glXGetFBConfigs(display, connection_.screen(), &count);
    for (int i = 0; i < count; ++i) {
        if (!OfferedAsPixelFormat(display, configs_[i])) continue;
        // Both lists grow together, so one index serves both. If configs 0, 2 and 5 pass, they
        // become formats 1, 2 and 3, and format 2 is found at formats_[1].
        formats_.push_back(configs_[i]);
        descriptors_.push_back(Describe(display, configs_[i]));
    }

    const char* extensions = glXQueryExtensionsString(display, connection_.screen());
    // The first extension found wins. The EXT call names its drawable, while the other two act on
    // whatever is current.
    if (ListsExtension(extensions, "GLX_EXT_swap_control")) swapControl_ = SwapControl::Ext;
    else if (ListsExtension(extensions, "GLX_MESA_swap_control")) swapControl_ = SwapControl::Mesa;
    else if (ListsExtension(extensions, "GLX_SGI_swap_control")) swapControl_ = SwapControl::Sgi;
    return !formats_.empty();
}

std::vector<PIXELFORMATDESCRIPTOR> Glx::PixelFormats() {
    if (!connection_.Usable() || !LoadFormats()) return {};
    return descriptors_;
}

bool Glx::SetPixelFormat(X11Window& window, int format) {
    if (!connection_.Usable() || !LoadFormats()) return false;
    // Formats count from 1, so the number must lie between 1 and the size of formats_.
    XVisualInfo* visual =
        glXGetVisualFromFBConfig(connection_.display(), formats_[static_cast<std::size_t>(format - 1)]);
    if (visual == nullptr) return false;
    // The window needs the config's own visual, as a context can only be made current on a
    // drawable compatible with it. The result is kept so that the visual can be freed on success
    // and failure alike.
    const bool ok = window.UseVisual(visual);
    XFree(visual);
    return ok;
}

GlxContext* Glx::CreateContext(int format) {
    if (!connection_.Usable()) return nullptr;
    ErrorTrap trap(connection_.display());
    // The formats are not loaded here, so PixelFormats or SetPixelFormat must have succeeded
    // before. The null asks for no sharing with another context, and True for direct rendering.
    GLXContext context = glXCreateNewContext(connection_.display(), formats_[static_cast<std::size_t>(format - 1)],
                                             GLX_RGBA_TYPE, nullptr, True);
    // An X error can come with a context that is not null, so both are tested, and such a context
    // is destroyed before giving up.
    if (!trap.Succeeded() || context == nullptr) {
        ReportFailure("glXCreateNewContext", context == nullptr ? "no context" : trap.ErrorText());
        if (context != nullptr) glXDestroyContext(connection_.display(), context);
        return nullptr;
    }
    auto owned = std::make_unique<GlxContext>();
    owned->context = context;
    return contexts_.Add(std::move(owned));
}

bool Glx::OwnsCurrentContext() const {
    // GLX knows one current context per thread, which other code may have set, so it counts as
    // ours only when contexts_ holds it.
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
    // This has to follow the successful call above, because the MESA and SGI interval functions
    // need a current context.
    if (!window.swapIntervalSet) EnableSwapControl(window);
    return true;
}

bool Glx::ReleaseCurrent() {
    // With none of our contexts current there is nothing to do, which counts as success even after
    // the connection is lost.
    if (!OwnsCurrentContext()) return true;
    if (!connection_.Usable()) return false;
    ErrorTrap trap(connection_.display());
    const Bool released = glXMakeContextCurrent(connection_.display(), None, None, nullptr);
    return trap.Succeeded() && released;
}

bool Glx::DeleteContext(NativeContext* native) {
    // Ownership moves here first, so the object is gone whatever the server answers; an X error is
    // reported but the result is still true.
    const std::unique_ptr<GlxContext> context = contexts_.Take(native);
    if (!context) return false;
    ErrorTrap trap(connection_.display());
    glXDestroyContext(connection_.display(), context->context);
    if (!trap.Succeeded() && connection_.Usable()) ReportFailure("glXDestroyContext", trap.ErrorText());
    return true;
}

void Glx::ForgetWindow(const X11Window& window) {
    // GL loses its drawable with the window, as on Windows: the context is no longer current.
    if (!OwnsCurrentContext() || glXGetCurrentDrawable() != window.client()) return;
    ErrorTrap trap(connection_.display());
    glXMakeContextCurrent(connection_.display(), None, None, nullptr);
}

void Glx::EnableSwapControl(X11Window& window) {
    // Set before the attempt, so a failed one is not repeated at each MakeCurrent of this window.
    window.swapIntervalSet = true;
    using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
    using SwapIntervalInt = int (*)(int);
    using SwapIntervalUnsigned = int (*)(unsigned);
    // GLX may return an address even for a function it does not support, so the choice rests on
    // the extension list read in LoadFormats and not on this pointer alone.
    auto address = [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
    ErrorTrap trap(connection_.display());
    // Stays false when the function is missing or returns an error code. That, or a trapped X
    // error, turns swap control off for the whole object, so other windows are paced as well.
    bool set = false;
    switch (swapControl_) {
    case SwapControl::Ext:
        if (auto f = reinterpret_cast<SwapIntervalExt>(address("glXSwapIntervalEXT"))) {
            // This function returns nothing, so only the trap can show that it failed.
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

bool Glx::SwapBuffers(X11Window& window) {
    if (!connection_.Usable()) return false;
    // Without swap control the frame waits for its deadline before it is
    // shown, as a swap synchronised to the display would: the frames appear on
    // the 60 Hz grid however long each one took to draw.
    if (swapControl_ == SwapControl::Absent) pacer_.WaitForNextFrame();
    glXSwapBuffers(connection_.display(), window.client());
    // glXSwapBuffers returns no result; asking again catches a connection lost during the swap.
    return connection_.Usable();
}

}  // namespace winlayer::x11
