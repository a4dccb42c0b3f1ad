// Offscreen OpenGL for the headless backend: EGL on Mesa's surfaceless
// platform, a compatibility-profile context (immediate mode works), made
// current without a surface, drawing into a framebuffer object of the
// window's client size.
#pragma once

#include <windows.h>

#include "core/backend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace winlayer::headless {

// The formats the backend offers, 1-based as ChoosePixelFormat counts them.
const std::vector<PIXELFORMATDESCRIPTOR>& OfferedPixelFormats();

class EglContext;

// The EGL display, opened on first use and kept for the rest of the process,
// as a display connection is: terminating it unloads Mesa's driver while
// memory of the driver's is still held.
class EglDisplay {
public:
    static EglDisplay& Shared();
    EglDisplay(const EglDisplay&) = delete;
    EglDisplay& operator=(const EglDisplay&) = delete;

    // Whether contexts can be made; the first call opens the display.
    bool Usable();

    std::unique_ptr<EglContext> CreateContext();
    // Makes the context current and drawing into a framebuffer of this size and
    // format; null releases the current context.
    bool MakeCurrent(EglContext* context, int width, int height, const PIXELFORMATDESCRIPTOR* format);
    void Destroy(EglContext& context);

private:
    EglDisplay() = default;
    bool tried_ = false;
    void* display_ = nullptr;         // EGLDisplay
    void* config_ = nullptr;          // EGLConfig; null with EGL_KHR_no_config_context
    bool profileAttributes_ = false;  // EGL_KHR_create_context: ask for the compatibility profile
};

class EglContext : public NativeContext {
public:
    // Reads the framebuffer of the current context into `pixels` (RGBA, rows
    // top to bottom), reusing its storage: a frame loop reads one frame per
    // pass. False, with nothing changed, when the context is not current or
    // its framebuffer is empty.
    bool ReadFramebuffer(int& width, int& height, std::vector<std::uint8_t>& pixels) const;

private:
    friend class EglDisplay;
    void* context_ = nullptr;  // EGLContext
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    PIXELFORMATDESCRIPTOR format_ = {};
    bool madeCurrentBefore_ = false;
};

}  // namespace winlayer::headless
