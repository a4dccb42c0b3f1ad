// A top-level window with a class of its own, registered under the title,
// whose messages reach the virtual WindowProc of the object.
#pragma once

#include <windows.h>

#include <string>

#include "window/window_geometry.h"

class CWindow {
public:
    HINSTANCE instanceHandle = nullptr;
    HWND windowHandle = nullptr;
    DWORD style;
    int menuId;
    int iconId;
    int width;  // the requested outer size; the window is sized from kClientAreaSize
    int height;
    std::string title;  // class name and caption

    CWindow(const WindowSize& size, const std::string& title);
    // Unregisters the window class.
    virtual ~CWindow();

    // Passes the message to the default handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Registers the class, creates the window and shows it. The object must
    // outlive the window: the window's user-data slot holds its address.
    void Setup();

    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;
};
