#include "lab/number_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace lab {

std::string ShortestNumber(double value) {
    char text[32];
#if defined(__EMSCRIPTEN__)
    // The WebAssembly build's C++ library has no to_chars for floating point:
    // the fewest significant digits that read back.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
#else
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
#endif
}

}  // namespace lab
