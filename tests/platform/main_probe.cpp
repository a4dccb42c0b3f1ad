// A program for the start-up test. Without arguments it prints what WinMain
// received and returns 7. With "before-window NAME" it raises that signal
// before any window exists. With "signals NAME,NAME,..." it makes a window,
// raises those signals in that order, and runs a message loop while the
// window exists, printing the close it sees. It runs on the headless backend, installed
// before main() as a test does.
#include <windows.h>

#include "headless/headless_script.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const bool kHeadlessInstalled = (winlayer::headless::Activate(), true);

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) std::printf("WM_CLOSE\n");
    if (message == WM_DESTROY) std::printf("WM_DESTROY\n");
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int SignalNumber(const std::string& name) {
    if (name == "INT") return SIGINT;
    if (name == "TERM") return SIGTERM;
    if (name == "HUP") return SIGHUP;
    return 0;
}

int RunUntilClosed(HINSTANCE instance, const std::vector<int>& signals) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ProbeProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "Probe";
    RegisterClassExA(&windowClass);
    const HWND hwnd =
        CreateWindowExA(0, "Probe", "probe", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
    for (const int signal : signals) std::raise(signal);
    MSG msg;
    while (IsWindow(hwnd)) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    std::printf("ended\n");
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    if (std::strncmp(commandLine, "before-window ", 14) == 0) {
        std::raise(SignalNumber(commandLine + 14));
        std::printf("went on\n");
        return 0;
    }
    if (std::strncmp(commandLine, "signals ", 8) == 0) {
        std::vector<int> signals;
        std::istringstream names(commandLine + 8);
        for (std::string name; std::getline(names, name, ',');) signals.push_back(SignalNumber(name));
        return RunUntilClosed(instance, signals);
    }
    std::printf("module %s, previous %s, arguments [%s], show %d, command line [%s]\n",
                instance == GetModuleHandleA(nullptr) ? "own" : "other", previous == nullptr ? "null" : "set",
                commandLine, showCommand, GetCommandLineA());
    return 7;
}
