// Keeps a loop that presents frames at the display's pace (60 Hz) where
// nothing else makes it wait, so that it does not take a whole core.
#pragma once

#include <chrono>

namespace winlayer {

class FramePacer {
public:
    // Sleeps until the next 60 Hz deadline; a loop that fell a frame behind
    // starts again from now instead of racing to catch up.
    void WaitForNextFrame();

private:
    std::chrono::steady_clock::time_point nextDeadline_{};
};

}  // namespace winlayer
