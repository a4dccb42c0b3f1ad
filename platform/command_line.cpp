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
    if (argc == 2 && help) {
        std::fputs(commandLine->usage, stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(first, "--version") == 0) {
        std::printf("%s %s\n", commandLine->name, commandLine->version);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    // A file for WinMain: after the file option, or alone.
    const char* fileOption = commandLine->fileOption;
    const bool isFileOption = fileOption != nullptr && std::strcmp(first, fileOption) == 0;
    if (isFileOption && argc == 3) return std::nullopt;
    if (isFileOption && argc == 2) {
        std::fprintf(stderr, "%s: %s needs a FILE, or - for the standard input (try %s --help)\n", commandLine->name,
                     fileOption, commandLine->name);
        return 2;
    }
    if (fileOption != nullptr && argc == 2 && first[0] != '-' && first[0] != '\0') return std::nullopt;
    // A lone option that is not ours, or anything after one of ours and its FILE.
    const bool known = help || std::strcmp(first, "--version") == 0;
    const char* unexpected = isFileOption ? argv[3] : known ? argv[2] : first;
    std::fprintf(stderr, "%s: unexpected argument \"%s\" (try %s --help)\n", commandLine->name, unexpected,
                 commandLine->name);
    return 2;
}

}  // namespace winlayer
