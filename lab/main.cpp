/*
 * Hands the arguments to RunCommandLine and exits with its result.
 */
#include "lab/command_line.h"

int main(int argc, char** argv) { return lab::RunCommandLine(argc, argv); }
