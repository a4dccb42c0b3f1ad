// The ondrel-lab command line: compare, render, sweep, --help, --version.
#pragma once

namespace lab {

// Exit codes: 0 done, 1 the work failed (an output file could not be
// written), 2 bad input or a bad command line.
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;

int RunCommandLine(int argc, char** argv);

}  // namespace lab
