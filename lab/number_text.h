#pragma once

#include <string>

namespace lab {

// The shortest text that reads back as the same double.
std::string ShortestNumber(double value);

}  // namespace lab
