// What the start-up code (platform/main.cpp) hands to the layer.
#pragma once

#include <windows.h>

namespace winlayer {

// Keeps the process's arguments for GetCommandLineA and WinMain.
void SetCommandLine(int argc, char** argv);
// The command line after the program's name, as WinMain receives it.
LPSTR CommandLineArguments();
// GetModuleHandleA(NULL): the handle that names the program's own resources.
HMODULE ProgramModule();

}  // namespace winlayer
