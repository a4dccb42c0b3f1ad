// A program for the start-up test. Without arguments it prints what WinMain
// received and returns 7. With "signal NAME COUNT" it makes a window, raises
// the signal COUNT times, and runs a message loop while the window exists,
// printing the close it sees. It runs on the headless backend, installed
// before main() as a test does.
#include <windows.h>

#include "headless/headless_script.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

const bool kHeadlessInstalled = (winlayer::headless::Activate(), true);

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) std::printf("WM_CLOSE\n");
    if (message == WM_DESTROY) std::printf("WM_DESTROY\n");
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int SignalNumber(const char* name) {
    if (std::strcmp(name, "INT") == 0) return SIGINT;
    if (std::strcmp(name, "TERM") == 0) return SIGTERM;
    if (std::strcmp(name, "HUP") == 0) return SIGHUP;
    return 0;
}

int RunUntilClosed(HINSTANCE instance, int signal, int count) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ProbeProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "Probe";
    RegisterClassExA(&windowClass);
    const HWND hwnd =
        CreateWindowExA(0, "Probe", "probe", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
    for (int i = 0; i < count; ++i) std::raise(signal);
    MSG msg;
    while (IsWindow(hwnd)) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    std::printf("ended\n");
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    char name[8] = {};
    int count = 0;
    if (std::sscanf(commandLine, "signal %7s %d", name, &count) == 2 && SignalNumber(name) != 0)
        return RunUntilClosed(instance, SignalNumber(name), count);
    std::printf("module %s, previous %s, arguments [%s], show %d, command line [%s]\n",
                instance == GetModuleHandleA(nullptr) ? "own" : "other", previous == nullptr ? "null" : "set",
                commandLine, showCommand, GetCommandLineA());
    return 7;
}
