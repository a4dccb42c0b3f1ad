// The desktop backend's one object: the connection, its windows and GL.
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
    std::vector<UINT> placeLetters_;  // by keycode: the letter of its place; loaded when first needed
};

}  // namespace winlayer::x11
