/*
 * Blocks the calling thread for at least the given duration.
 */
#include "core/backend.h"

#include <thread>

namespace winlayer {

void WaitFor(std::chrono::nanoseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace winlayer
