/*
 * Gives each context an offscreen framebuffer that stands where a window's would.
 * EglDisplay::Usable opens the display once, CreateContext makes a context on it, and MakeCurrent
 * binds that context and builds or reuses renderbuffers for the requested size and format.
 * ReadFramebuffer then copies the finished picture out, and works only while its context is
 * current. The display and the table of framebuffer calls are shared by the whole process, while
 * the GL object names, size and format belong to each context. A context must be handed to Destroy
 * before its object is dropped, as that is where the EGL side is released.
 */
#include "headless/egl_context.h"

#include "core/pixel_format.h"

// Keep X11's headers (and their macros) out: the surfaceless platform needs none.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace winlayer::headless {
namespace {

// Describes 8 bits per colour with blue lowest. Format(8, 24, 8) gives 32 colour bits with alpha
// at shift 24; Format(0, 16, 0) gives 24 colour bits and no alpha. PFD_SWAP_COPY fits the way a
// frame is presented: the pixels are read out and the framebuffer keeps them.
PIXELFORMATDESCRIPTOR Format(BYTE alphaBits, BYTE depthBits, BYTE stencilBits) {
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = static_cast<BYTE>(24 + alphaBits);
    format.cRedBits = 8;
    format.cRedShift = 16;
    format.cGreenBits = 8;
    format.cGreenShift = 8;
    format.cBlueBits = 8;
    format.cBlueShift = 0;
    format.cAlphaBits = alphaBits;
    format.cAlphaShift = alphaBits != 0 ? 24 : 0;
    format.cDepthBits = depthBits;
    format.cStencilBits = stencilBits;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

// The framebuffer-object entry points, which GL 1.1 does not export.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    bool Load() {
        // This entry is loaded last and the chain below stops at the first failure, so a non-null
        // value here means the whole table is filled. After a failure the next call tries again.
        if (checkFramebufferStatus != nullptr) return true;
        auto load = [](auto& entry, const char* name) {
            // The entry is passed by reference, so the reference has to be stripped from its type
            // to get the function pointer type for the cast.
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(eglGetProcAddress(name));
            return entry != nullptr;
        };
        return load(genFramebuffers, "glGenFramebuffers") && load(deleteFramebuffers, "glDeleteFramebuffers") &&
               load(bindFramebuffer, "glBindFramebuffer") && load(genRenderbuffers, "glGenRenderbuffers") &&
               load(deleteRenderbuffers, "glDeleteRenderbuffers") && load(bindRenderbuffer, "glBindRenderbuffer") &&
               load(renderbufferStorage, "glRenderbufferStorage") &&
               load(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               load(checkFramebufferStatus, "glCheckFramebufferStatus");
    }
};

FramebufferCalls& Fbo() {
    static FramebufferCalls calls;
    return calls;
}

}  // namespace

// A format's number is its position plus one, so reordering the list changes what a stored number
// means. MakeCurrent chooses depth storage by the stencil bits alone: an entry with 24 depth bits
// and no stencil would get 16-bit depth.
const std::vector<PIXELFORMATDESCRIPTOR>& OfferedPixelFormats() {
    static const std::vector<PIXELFORMATDESCRIPTOR> formats = {
        Format(8, 24, 8),
        Format(0, 24, 8),
        Format(0, 16, 0),
        Format(0, 0, 0),
    };
    return formats;
}

EglDisplay& EglDisplay::Shared() {
    static EglDisplay display;
    return display;
}

bool EglDisplay::Usable() {
    if (tried_) return display_ != nullptr;
    // Set before the attempt, so a failed opening is final: later calls return false without
    // trying again.
    tried_ = true;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!ListsExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !ListsExtension(clientExtensions, "EGL_EXT_platform_base"))
        return false;
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) return false;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // Surfaceless contexts are required because MakeCurrent passes EGL_NO_SURFACE for both drawing
    // and reading. From here on the display is initialized, so each failure has to terminate it.
    if (!ListsExtension(extensions, "EGL_KHR_surfaceless_context") || eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        eglTerminate(display);
        return false;
    }
    // Without this extension eglCreateContext needs a real config. The first one that can render
    // desktop OpenGL will do, since drawing goes to renderbuffers whose format is chosen
    // separately.
    if (!ListsExtension(extensions, "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (eglChooseConfig(display, wanted, &config, 1, &count) != EGL_TRUE || count < 1) {
            eglTerminate(display);
            return false;
        }
        config_ = config;
    }
    profileAttributes_ = ListsExtension(extensions, "EGL_KHR_create_context");
    // Stored last, so a non-null display_ means every check above has passed; the other methods
    // rely on that.
    display_ = display;
    return true;
}

std::unique_ptr<EglContext> EglDisplay::CreateContext() {
    // The bound API is per-thread state in EGL, so the binding made in Usable may not hold for the
    // calling thread.
    if (!Usable() || eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return nullptr;
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT_KHR, EGL_NONE};
    // The profile attribute is an error where EGL_KHR_create_context is not supported; null then
    // asks for the default context.
    const EGLint* attributes = profileAttributes_ ? compatibility : nullptr;
    EGLContext context = eglCreateContext(display_, static_cast<EGLConfig>(config_), EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return nullptr;
    auto made = std::make_unique<EglContext>();
    made->context_ = context;
    return made;
}

bool EglDisplay::MakeCurrent(EglContext* context, int width, int height, const PIXELFORMATDESCRIPTOR* format) {
    if (context == nullptr) {
        // Releasing counts as done when no display was ever opened, so callers can release without
        // checking first.
        return display_ == nullptr ||
               eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
    }
    if (display_ == nullptr || format == nullptr ||
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context->context_) != EGL_TRUE)
        return false;
    FramebufferCalls& fbo = Fbo();
    if (!fbo.Load()) return false;
    // The descriptor has no padding, so comparing bytes compares fields. A change from 800x600 to
    // 800x601 rebuilds the target and loses its contents; an unchanged size and format keeps them.
    const bool sameTarget = context->framebuffer_ != 0 && context->width_ == width && context->height_ == height &&
                            std::memcmp(&context->format_, format, sizeof *format) == 0;
    if (!sameTarget) {
        if (context->framebuffer_ != 0) {
            fbo.deleteFramebuffers(1, &context->framebuffer_);
            fbo.deleteRenderbuffers(1, &context->colour_);
            if (context->depth_ != 0) fbo.deleteRenderbuffers(1, &context->depth_);
            // The new format may have no depth, and then nothing below assigns depth_. A stale
            // name left here would be deleted a second time at the next rebuild. The other two
            // names are always replaced.
            context->depth_ = 0;
        }
        fbo.genFramebuffers(1, &context->framebuffer_);
        fbo.bindFramebuffer(GL_FRAMEBUFFER, context->framebuffer_);
        fbo.genRenderbuffers(1, &context->colour_);
        fbo.bindRenderbuffer(GL_RENDERBUFFER, context->colour_);
        // Storage without alpha reads back as fully opaque, as a window format without alpha does.
        fbo.renderbufferStorage(GL_RENDERBUFFER, format->cAlphaBits != 0 ? GL_RGBA8 : GL_RGB8, width, height);
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, context->colour_);
        if (format->cDepthBits != 0) {
            const bool withStencil = format->cStencilBits != 0;
            fbo.genRenderbuffers(1, &context->depth_);
            fbo.bindRenderbuffer(GL_RENDERBUFFER, context->depth_);
            // With the offered formats, 24 depth and 8 stencil bits share one packed renderbuffer,
            // 16 and 0 give plain 16-bit depth, and 0 depth bits skip this block.
            fbo.renderbufferStorage(GL_RENDERBUFFER, withStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16, width,
                                    height);
            fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, withStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                        GL_RENDERBUFFER, context->depth_);
        }
        fbo.bindRenderbuffer(GL_RENDERBUFFER, 0);
        if (fbo.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        context->width_ = width;
        context->height_ = height;
        context->format_ = *format;
    }
    // Needed when the target is reused: the context remembers the framebuffer bound last, which
    // may be one the program made itself.
    fbo.bindFramebuffer(GL_FRAMEBUFFER, context->framebuffer_);
    // The draw and read buffers are state of the framebuffer object, so a choice the program made
    // earlier would otherwise persist.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // A window system sets the viewport to the window when a context is first made current on it.
    if (!context->madeCurrentBefore_) {
        // Later calls, even with a new size, leave the viewport as the program set it.
        glViewport(0, 0, width, height);
        context->madeCurrentBefore_ = true;
    }
    return true;
}

// Clearing the handle makes a second call harmless. EGL puts off the destruction while the context
// is still current, so callers that want it gone at once release it first.
void EglDisplay::Destroy(EglContext& context) {
    // The context's framebuffer objects go with it.
    if (display_ != nullptr && context.context_ != nullptr) eglDestroyContext(display_, context.context_);
    context.context_ = nullptr;
}

bool EglContext::ReadFramebuffer(int& width, int& height, std::vector<std::uint8_t>& pixels) const {
    // glReadPixels acts on whichever context is current, so another one would supply the wrong
    // picture. The outputs are untouched up to here.
    if (eglGetCurrentContext() != context_ || framebuffer_ == 0 || width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    // Widened before multiplying, so large sizes do not overflow int. A 3x2 frame has rows of 12
    // bytes and 24 bytes in all.
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    pixels.resize(rowBytes * static_cast<size_t>(height_));
    // Only the read binding changes; the program's draw framebuffer stays bound.
    Fbo().bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Replaces any alignment the program chose. Rows are multiples of 4 bytes, so this adds no
    // padding and they lie exactly rowBytes apart.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom; frames are read top to bottom.
    std::vector<std::uint8_t> row(rowBytes);
    // With height 5, rows 0 and 4 swap, then 1 and 3, and row 2 stays. A single row needs no pass.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* upper = pixels.data() + static_cast<size_t>(top) * rowBytes;
        std::uint8_t* lower = pixels.data() + static_cast<size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, row.data(), rowBytes);
    }
    return true;
}

}  // namespace winlayer::headless
