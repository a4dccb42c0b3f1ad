#include "lab/number_text.h"

#include <charconv>

namespace lab {

std::string ShortestNumber(double value) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

}  // namespace lab
