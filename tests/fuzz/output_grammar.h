// The program's standard output, line by line: the start-up lines, then the
// listings that the frame loop prints (control-point lines, display-point
// listings closed by their count), then the shutdown lines.
#pragma once

#include <string>

// Empty when `output` is a valid run's output; otherwise what is wrong, with
// the line's number.
std::string OutputFault(const std::string& output);
