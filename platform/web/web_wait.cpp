// The layer's waits in the browser: the program is suspended and the page's
// event loop runs until the time is up (the thread must never block there).
#include "core/backend.h"

#include <emscripten.h>

namespace winlayer {

void WaitFor(std::chrono::nanoseconds duration) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    emscripten_sleep(static_cast<unsigned>(milliseconds > 0 ? milliseconds : 0));
}

}  // namespace winlayer
