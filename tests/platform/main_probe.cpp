// A program for the start-up test: prints what WinMain received and returns 7.
// It runs on the headless backend, installed before main() as a test does.
#include <windows.h>

#include "headless/headless.h"

#include <cstdio>

namespace {
const bool kHeadlessInstalled = (winlayer::headless::Activate(), true);
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    std::printf("module %s, previous %s, arguments [%s], show %d, command line [%s]\n",
                instance == GetModuleHandleA(nullptr) ? "own" : "other", previous == nullptr ? "null" : "set",
                commandLine, showCommand, GetCommandLineA());
    return 7;
}
