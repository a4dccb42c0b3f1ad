#include "fuzz_finding.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void Finding(const char* format, ...) {
    // What the program printed so far comes out before the report.
    std::fflush(stdout);
    std::fputs("fuzz finding: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::abort();
}
