// A program for the start-up test: prints what WinMain received and returns 7.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    std::printf("module %s, previous %s, arguments [%s], show %d, command line [%s]\n",
                instance == GetModuleHandleA(nullptr) ? "own" : "other", previous == nullptr ? "null" : "set",
                commandLine, showCommand, GetCommandLineA());
    return 7;
}
