// A small Win32 program for the desktop backend's tests: one window with a
// menu and a GL client area, whose window procedure prints the input
// messages it receives, one line each, decoded. It takes the capture for a
// right drag, as the curve window does.
#include <windows.h>
#include <winlayer_resources.h>

#include "tests/support/key_echo.h"
#include "tests/support/pointer_echo.h"

#include <GL/gl.h>

#include <cstdio>

namespace {

constexpr UINT kOpenId = 100;
constexpr UINT kDisabledId = 101;
constexpr UINT kCheckedId = 200;

// The entry without text is the separator. The counts given in kMenuBar and kMenus must follow the
// lengths of these arrays.
constexpr winlayer::MenuResourceItem kFileItems[] = {
    {"Open", kOpenId, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0},
    {"Disabled", kDisabledId, MF_GRAYED, nullptr, 0},
};
constexpr winlayer::MenuResourceItem kViewItems[] = {
    {"&Checked", kCheckedId, MF_CHECKED, nullptr, 0},  // its C underlined
};
constexpr winlayer::MenuResourceItem kMenuBar[] = {
    {"File", 0, 0, kFileItems, 3},
    {"View", 0, 0, kViewItems, 1},
};
constexpr winlayer::MenuResource kMenus[] = {{1, kMenuBar, 2}};

// Every argument travels as a long, so a format may use only %ld; arguments it does not name are
// ignored. The flush matters because output to a pipe or file is otherwise held back in a buffer,
// while the tests wait for single lines.
void Print(const char* format, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0) {
    std::printf(format, a, b, c, d, e);
    std::fflush(stdout);
}

// The cast to short keeps the sign: a low word of 0xFFFF is -1, not 65535, as happens left of or
// above the origin.
long X(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
long Y(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// The low word of lParam is the repeat count; the high word holds the scan code in its low byte
// and the flags above. For 0xC0210001 that gives count 1, scan code 0x21, Alt up and the previous
// state down.
void PrintKey(const char* name, WPARAM wParam, LPARAM lParam) {
    const WORD flags = HIWORD(lParam);
    std::printf("%s\n", key_echo::Line(name, static_cast<unsigned long>(wParam), LOWORD(lParam), flags & 0xFFu,
                                       (flags & KF_ALTDOWN) != 0, (flags & KF_REPEAT) != 0)
                            .c_str());
    std::fflush(stdout);
}

// Prints first and then, except for WM_DESTROY, hands the message to DefWindowProcA. The default
// handling has to run: it turns the system keys into menu actions, validates the window after
// WM_PAINT and destroys it on WM_CLOSE.
LRESULT CALLBACK EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CAPTURECHANGED:
        std::printf("%s\n", pointer_cases::Describe(hwnd, message, wParam, lParam).c_str());
        std::fflush(stdout);
        // Follows the print, so that a message sent from inside this call gets its line after the
        // one that led to it.
        pointer_cases::FollowRightDrag(hwnd, message);
        break;
    case WM_MOUSEWHEEL: {
        // The position is on the screen; ScreenToClient brings it back into the client area.
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(hwnd, &point);
        // Prints the wheel's raw screen position as well as the converted one, so both can be
        // compared.
        Print("WM_MOUSEWHEEL %ld %ld %ld client %ld %ld\n", GET_WHEEL_DELTA_WPARAM(wParam), X(lParam), Y(lParam),
              point.x, point.y);
        break;
    }
    case WM_KEYDOWN: PrintKey("WM_KEYDOWN", wParam, lParam); break;
    case WM_KEYUP: PrintKey("WM_KEYUP", wParam, lParam); break;
    case WM_SYSKEYDOWN: PrintKey("WM_SYSKEYDOWN", wParam, lParam); break;
    case WM_SYSKEYUP: PrintKey("WM_SYSKEYUP", wParam, lParam); break;
    case WM_INITMENUPOPUP: Print("WM_INITMENUPOPUP %ld\n", static_cast<long>(LOWORD(lParam))); break;
    case WM_COMMAND: Print("WM_COMMAND %ld\n", static_cast<long>(LOWORD(wParam))); break;
    case WM_PAINT: Print("WM_PAINT\n"); break;
    case WM_CLOSE: Print("WM_CLOSE\n"); break;
    case WM_DESTROY:
        Print("WM_DESTROY\n");
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// The table is static because callers get a reference to it, which must outlive this call.
const winlayer::ResourceTable& winlayer::ProgramResources() {
    static const ResourceTable table = {kMenus, 1, nullptr, 0, nullptr};
    return table;
}

// Each setup step that fails has an exit code of its own, from 2 for the window class to 5 for the
// GL context; 6 means that the context could not be released at the end.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = EchoProc;
    windowClass.hInstance = instance;
    // The number is the id of the menu in kMenus; the two must agree for the window to get its
    // bar.
    windowClass.lpszMenuName = MAKEINTRESOURCEA(1);
    windowClass.lpszClassName = "MessageEcho";
    if (!RegisterClassExA(&windowClass)) return 2;
    HWND hwnd = CreateWindowExA(0, "MessageEcho", "Message Echo", WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 645, 532,
                                nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) return 3;
    ShowWindow(hwnd, SW_SHOWNORMAL);

    HDC dc = GetDC(hwnd);
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = 24;
    const int format = ChoosePixelFormat(dc, &request);
    if (format == 0 || !SetPixelFormat(dc, format, &request)) return 4;
    // What the layer says of the format it chose, for the tests of its description.
    PIXELFORMATDESCRIPTOR chosen{};
    const int formats = DescribePixelFormat(dc, format, sizeof chosen, &chosen);
    // Goes to standard error, which keeps standard output to the message lines that the tests
    // compare.
    std::fprintf(stderr, "pixel format %d of %d: flags 0x%lx, %d colour, %d alpha, %d depth, %d stencil bits\n", format,
                 formats, static_cast<unsigned long>(chosen.dwFlags), chosen.cColorBits, chosen.cAlphaBits,
                 chosen.cDepthBits, chosen.cStencilBits);
    HGLRC context = wglCreateContext(dc);
    if (context == nullptr || !wglMakeCurrent(dc, context)) return 5;

    MSG message;
    // The loop ends when the window is gone, not on WM_QUIT, which is merely taken from the queue
    // and dispatched without effect.
    while (IsWindow(hwnd)) {
        // Empties the queue before each frame, so input does not pile up behind the drawing.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(dc);
    }
    // The context is made non-current before it is deleted, and if the first call fails the
    // deletion is skipped and the exit code is 6.
    const bool released = wglMakeCurrent(nullptr, nullptr) && wglDeleteContext(context);
    ReleaseDC(hwnd, dc);
    return released ? 0 : 6;
}
