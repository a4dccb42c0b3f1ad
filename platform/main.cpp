// The process's entry point: what the Windows start-up code does before a GUI
// program's WinMain runs, for our layer.
#include <windows.h>

#include "command_line.h"
#include "core/backend.h"
#include "core/startup.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = winlayer::AnswerCommandLine(argc, argv)) return *exitCode;
    winlayer::SetCommandLine(argc, argv);
    winlayer::Backend& backend = winlayer::ActiveBackend();
    if (!backend.OpenDisplay()) {
        std::fprintf(stderr, "ondrel: cannot open display \"%s\"\n", backend.DisplayName().c_str());
        return 1;
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, winlayer::CommandLineArguments(), SW_SHOWDEFAULT);
}
