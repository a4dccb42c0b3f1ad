// An Xvfb server of its own for each test, on a display number it picks.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

class XvfbServer {
public:
    // Starts Xvfb -screen 0 1024x768x<depth>; display() is empty when it failed.
    explicit XvfbServer(int depth = 24);
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    const std::string& display() const { return display_; }
    // Ends the server, as when the user's X session goes away.
    void Stop();

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace e2e
