// Binds OpenGL to the curve window: its device context, a double-buffered
// RGBA pixel format and a rendering context kept current for the whole run.
#pragma once

#include <windows.h>

// Double-buffered RGBA, 24 colour bits and a 32-bit depth buffer: what the
// curve window asks for, and every offscreen drawing of its picture.
PIXELFORMATDESCRIPTOR CurveWindowPixelFormatRequest();

class GraphicsEngine {
public:
    HDC deviceContext = nullptr;       // null when none is held
    HGLRC renderingContext = nullptr;  // null when none is held
    HWND windowHandle = nullptr;

    GraphicsEngine();
    ~GraphicsEngine();

    GraphicsEngine(const GraphicsEngine&) = delete;
    GraphicsEngine& operator=(const GraphicsEngine&) = delete;

    // Takes the window's device context and, when it got one, calls Initialize.
    void AttachToWindow(HWND window);

    // True when a rendering context was created and made current. On failure
    // both contexts have been given back and are null.
    bool Initialize();

    // Makes the context not current, deletes it and gives the device context
    // back; stops silently at the first call that fails.
    void Release();

private:
    void GiveBackDeviceContext();
};
