// A Wayland desktop of its own for a test: weston's headless compositor with
// XWayland, on a runtime directory of its own and the X display it picks.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

class WestonServer {
public:
    WestonServer();  // display() is empty when weston or its XWayland did not start
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;
    ~WestonServer();

    // The X display that XWayland serves; weston starts XWayland at the first connection.
    const std::string& display() const { return display_; }
    // weston's log, for a test's failure message.
    std::string Log() const;

private:
    pid_t pid_ = -1;
    std::string runtimeDir_;
    std::string display_;
};

}  // namespace e2e
