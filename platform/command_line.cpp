#include "command_line.h"

#include <winlayer_resources.h>

#include <cstdio>
#include <cstring>

namespace winlayer {

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    const CommandLineResource* commandLine = ProgramResources().commandLine;
    if (commandLine == nullptr || argc < 2) return std::nullopt;

    const char* first = argv[1];
    // -h as well: the short form that users try first.
    const bool help = std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0;
    const bool version = std::strcmp(first, "--version") == 0;
    if (argc == 2 && help) {
        std::fputs(commandLine->usage, stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && version) {
        std::printf("%s %s\n", commandLine->name, commandLine->version);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    if (!help && !version && commandLine->refusal != nullptr) {
        const char* refusal = commandLine->refusal(argc - 1, argv + 1);
        if (refusal == nullptr) return std::nullopt;
        std::fprintf(stderr, "%s\n", refusal);
        return 2;
    }
    // Anything after --help or --version, or any argument of a program that takes none.
    std::fprintf(stderr, "%s: unexpected argument \"%s\" (try %s --help)\n", commandLine->name,
                 help || version ? argv[2] : first, commandLine->name);
    return 2;
}

}  // namespace winlayer
