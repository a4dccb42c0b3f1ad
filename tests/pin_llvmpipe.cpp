// Linked into every test program that draws: Mesa's llvmpipe is pinned before
// any GL driver loads, whatever environment the tests were started from.
#include "pin_llvmpipe.h"

#include <cstdlib>

namespace {

const bool kLlvmpipePinned = [] {
    for (const EnvironmentSetting& setting : kLlvmpipePin) setenv(setting.name, setting.value, 1);
    return true;
}();

}  // namespace
