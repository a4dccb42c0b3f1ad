// An Xvfb server of its own for each test, on a display number it picks, or
// on the first free one of ONDREL_TEST_DISPLAYS (for example "130-139"): when
// other tests hold every number of the range, it waits for one to come free.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

class XvfbServer {
public:
    // Starts Xvfb -screen 0 <size>x<depth>; display() is empty when it failed.
    explicit XvfbServer(int depth = 24, const std::string& size = "1024x768");
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    const std::string& display() const { return display_; }
    // Why display() is empty, in one line.
    const std::string& failure() const { return failure_; }
    // Ends the server, as when the user's X session goes away.
    void Stop();

private:
    // Starts Xvfb with `screen` on `wanted` (":130"), or on a number it picks
    // when that is empty; false when it did not come up.
    bool Launch(const std::string& wanted, const std::string& screen);

    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

}  // namespace e2e
