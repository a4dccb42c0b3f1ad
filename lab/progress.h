// A progress line for long work, on standard error when it is a terminal and
// nowhere otherwise (a pipe or a log file gets no carriage-return litter).
#pragma once

#include <string>

namespace lab {

class Progress {
public:
    Progress(std::string what, int total);
    ~Progress();  // clears the line

    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // One more step done; `detail` says which.
    void Step(const std::string& detail);

private:
    std::string what_;
    int total_;
    int done_ = 0;
    bool shown_;
};

}  // namespace lab
