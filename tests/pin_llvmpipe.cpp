// Linked into every test program that draws: Mesa's llvmpipe is pinned before
// any GL driver loads, whatever environment the tests were started from, so
// pixels are the same offscreen and on Xvfb.
#include <cstdlib>

namespace {

const bool kLlvmpipePinned = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    return true;
}();

}  // namespace
