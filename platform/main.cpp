// The process's entry point: what the Windows start-up code does before a GUI
// program's WinMain runs, for our layer.
#include <windows.h>

#include "command_line.h"
#include "core/backend.h"
#include "core/process.h"
#include "core/startup.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    // Before anything opens a file or writes a line.
    winlayer::OpenClosedStandardDescriptors();
    winlayer::PrepareStandardOutput();
    winlayer::InstallCloseOnSignals();
    if (const std::optional<int> exitCode = winlayer::AnswerCommandLine(argc, argv)) return *exitCode;
    winlayer::SetCommandLine(argc, argv);
    const std::string refusal = winlayer::BackendRefusal();
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s: %s\n", winlayer::ProgramName().c_str(), refusal.c_str());
        return 2;
    }
    winlayer::Backend& backend = winlayer::ActiveBackend();
    if (!backend.OpenDisplay()) {
        std::fprintf(stderr, "%s: %s\n", winlayer::ProgramName().c_str(), backend.DisplayFailure().c_str());
        return 1;
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, winlayer::CommandLineArguments(), SW_SHOWDEFAULT);
}
