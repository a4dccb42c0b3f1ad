// What the start-up code (platform/main.cpp) hands to the layer.
#pragma once

#include <windows.h>

#include <string>

namespace winlayer {

// Keeps the process's arguments for GetCommandLineA and WinMain.
void SetCommandLine(int argc, char** argv);
// The command line after the program's name, as WinMain receives it.
LPSTR CommandLineArguments();
// GetModuleHandleA(NULL): the handle that names the program's own resources.
HMODULE ProgramModule();
// The name the program goes by: the one its command-line resource gives, else
// its file's (argv[0] without the directories). The first word of the layer's
// messages on the standard error, and the name in its windows' class hint.
std::string ProgramName();

}  // namespace winlayer
