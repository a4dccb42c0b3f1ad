// The desktop's command-line conventions, for a program whose resources
// describe its command line (winlayer::CommandLineResource).
#pragma once

#include <optional>

namespace winlayer {

// --help (or -h) and --version print their text on the standard output and end
// the process with 0, before any display is opened; other arguments that the
// resource's reader takes are left to WinMain, and those it refuses get its
// one line on the standard error and 2. Nothing when the program is to start.
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace winlayer
