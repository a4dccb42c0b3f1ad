// KERNEL32: the module handle, the last error, time and the command line.
#include "core/backend.h"
#include "core/layer_state.h"
#include "core/startup.h"

#include <winlayer_resources.h>

#include <chrono>
#include <string>

namespace winlayer {
namespace {

// The program's one module; its resources are ProgramResources().
const HMODULE kProgramModule = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x400000));

struct CommandLine {
    std::string whole;      // GetCommandLineA: the program and its arguments
    std::string arguments;  // WinMain's: what follows the program's name
    std::string fileName;   // argv[0] without the directories
};

CommandLine& TheCommandLine() {
    static CommandLine line;
    return line;
}

// Quotes an argument that holds a blank or a quote, as a Windows command line
// does: a quote inside is \", and backslashes before a quote are doubled.
std::string Quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    return quoted.append(2 * backslashes, '\\') + '"';
}

}  // namespace

HMODULE ProgramModule() { return kProgramModule; }

void SetCommandLine(int argc, char** argv) {
    CommandLine& line = TheCommandLine();
    line = CommandLine();
    for (int i = 0; i < argc; ++i) {
        const std::string part = Quoted(argv[i] != nullptr ? argv[i] : "");
        line.whole += (i == 0 ? "" : " ") + part;
        if (i > 0) line.arguments += (i == 1 ? "" : " ") + part;
    }
    if (argc > 0 && argv[0] != nullptr) {
        const std::string path = argv[0];
        line.fileName = path.substr(path.find_last_of('/') + 1);
    }
}

std::string ProgramName() {
    const CommandLineResource* commandLine = ProgramResources().commandLine;
    return commandLine != nullptr ? commandLine->name : TheCommandLine().fileName;
}

LPSTR CommandLineArguments() { return TheCommandLine().arguments.data(); }

}  // namespace winlayer

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr) return winlayer::ProgramModule();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

LPSTR WINAPI GetCommandLineA(void) { return winlayer::TheCommandLine().whole.data(); }

DWORD WINAPI GetLastError(void) { return winlayer::Layer().lastError; }

void WINAPI SetLastError(DWORD errorCode) { winlayer::Layer().lastError = errorCode; }

void WINAPI Sleep(DWORD milliseconds) {
    winlayer::LayerState& layer = winlayer::Layer();
    if (layer.fakeClock) {
        layer.fakeClockMilliseconds += milliseconds;
        return;
    }
    winlayer::WaitFor(std::chrono::milliseconds(milliseconds));
}

DWORD WINAPI GetTickCount(void) {
    const winlayer::LayerState& layer = winlayer::Layer();
    if (layer.fakeClock) return layer.fakeClockMilliseconds;
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // extern "C"
