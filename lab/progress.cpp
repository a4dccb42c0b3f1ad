/*
 * Keeps a one-line counter on standard error, redrawn in place by each Step and wiped by the
 * destructor. When standard error is not a terminal, steps are counted but nothing is written.
 */
#include "lab/progress.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#define ONDREL_LAB_ISATTY _isatty
#else
#include <unistd.h>
#define ONDREL_LAB_ISATTY isatty
#endif

namespace lab {

Progress::Progress(std::string what, int total)
    : what_(std::move(what)), total_(total), shown_(ONDREL_LAB_ISATTY(2) != 0) {}

Progress::~Progress() {
    if (shown_ && done_ > 0) std::fprintf(stderr, "\r\033[K");
}

void Progress::Step(const std::string& detail) {
    ++done_;
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K%s %d/%d %s", what_.c_str(), done_, total_, detail.c_str());
    std::fflush(stderr);
}

}  // namespace lab
