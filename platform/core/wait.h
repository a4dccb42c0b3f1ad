// The layer's waits (Sleep, GetMessageA, the frame pacer) go through here.
// A native thread sleeps; in a browser the thread must give its time back to
// the page's event loop instead, so the web backend brings its own.
#pragma once

#include <chrono>

namespace winlayer {

void WaitFor(std::chrono::nanoseconds duration);

}  // namespace winlayer
