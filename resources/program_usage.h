// What the program answers to --help and --version on the desktop.
#pragma once

#include <winlayer_resources.h>

extern const winlayer::CommandLineResource kProgramCommandLine;
