// The program's arguments beside --help and --version: `--points FILE` (`-`
// for the standard input) or a FILE alone, and nothing else. Read here once,
// for the desktop's command line (the layer refuses the rest before a display
// opens) and for WinMain's lpCmdLine on every platform.
#pragma once

#include <string>
#include <vector>

struct StartArguments {
    std::string file;     // the FILE named; empty when none is
    bool namesEmptyFile = false;  // `--points ""`
    std::string refusal;  // why the arguments are not the program's, one line: "ondrel: ..."; empty when they are
};

// `arguments` are those after the program's name.
StartArguments ReadStartArguments(const std::vector<std::string>& arguments);
