// The program's standard output, line by line: the start-up lines, then the
// listings that the frame loop prints (control-point lines, display-point
// listings closed by their count), then the shutdown lines.
#pragma once

#include <string>

// The listings that the run's keys asked for: one control-point line for each
// press of P, one display-point listing for each press of D and one more, the
// first pass's.
struct AskedListings {
    long controlPointLines = 0;
    long displayPointListings = 1;
};

// Empty when `output` is a valid run's output, with exactly the listings
// asked for; otherwise what is wrong, with the line's number.
std::string OutputFault(const std::string& output, const AskedListings& asked);
