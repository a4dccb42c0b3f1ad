/*
 * Takes a window through the steps OpenGL needs: device context, pixel format, rendering context,
 * made current. AttachToWindow starts the chain, Initialize completes it or undoes what it
 * obtained, and Release, which the destructor also calls, takes it apart in reverse. The two
 * context handles record what is held, so a handle is set to null once its context has been given
 * back.
 */
#include "render/graphics_engine.h"

#include <cstdio>

PIXELFORMATDESCRIPTOR CurveWindowPixelFormatRequest() {
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = 32;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

GraphicsEngine::GraphicsEngine() { std::printf("GE: Constructor called\n"); }

GraphicsEngine::~GraphicsEngine() {
    std::printf("GE: Deconstructor Called\n");
    Release();
}

void GraphicsEngine::AttachToWindow(HWND window) {
    std::printf("GE: Engine Intialized\n");
    windowHandle = window;
    // GetDC of no window is the whole screen's device context: a window that
    // could not be created gets no OpenGL context rather than one on the screen.
    deviceContext = windowHandle != nullptr ? GetDC(windowHandle) : nullptr;
    if (deviceContext != nullptr) {
        Initialize();
    }
}

bool GraphicsEngine::Initialize() {
    const PIXELFORMATDESCRIPTOR request = CurveWindowPixelFormatRequest();

    // The choice is the nearest format the device offers, not necessarily an exact match. It has
    // to be set on the device context before wglCreateContext can succeed.
    const int format = ChoosePixelFormat(deviceContext, &request);
    if (format == 0) {
        GiveBackDeviceContext();
        return false;
    }
    if (!SetPixelFormat(deviceContext, format, &request)) {
        GiveBackDeviceContext();
        return false;
    }
    renderingContext = wglCreateContext(deviceContext);
    if (renderingContext == nullptr) {
        GiveBackDeviceContext();
        return false;
    }
    if (wglMakeCurrent(deviceContext, renderingContext)) {
        return true;
    }
    // The context exists but could not be made current, so it is deleted before its device context
    // goes back.
    wglDeleteContext(renderingContext);
    ReleaseDC(windowHandle, deviceContext);
    renderingContext = nullptr;
    deviceContext = nullptr;
    return false;
}

void GraphicsEngine::Release() {
    std::printf("GE: Released\n");
    // After a complete Release both handles are null, so the destructor's call ends here.
    if (deviceContext == nullptr || renderingContext == nullptr) {
        return;
    }
    if (!wglMakeCurrent(nullptr, nullptr)) {
        return;
    }
    if (!wglDeleteContext(renderingContext)) {
        return;
    }
    renderingContext = nullptr;
    if (ReleaseDC(windowHandle, deviceContext) != 0) {
        deviceContext = nullptr;
    }
}

void GraphicsEngine::GiveBackDeviceContext() {
    ReleaseDC(windowHandle, deviceContext);
    deviceContext = nullptr;
}
