/*
 * Runs weston as a forked child on a fresh runtime directory and learns its X display by polling
 * the log file it writes there. The constructor blocks until the log names a display, the child
 * ends, or 30 seconds pass; in the last two cases display_ stays empty. The destructor ends a
 * child that is still running, then deletes the directory with the log in it.
 */
#include "weston_server.h"

#include "child_process.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

// weston writes "xserver listening on display :N" once XWayland's sockets are bound.
std::string ListeningDisplay(const std::string& log) {
    const std::string marker = "xserver listening on display ";
    const std::size_t at = log.find(marker);
    if (at == std::string::npos) return "";
    // A name counts only once a space or newline follows it. A log that so far ends in "display
    // :1" gives "", since more digits may still come, and the next poll looks again.
    const std::size_t end = log.find_first_of(" \n", at + marker.size());
    return end == std::string::npos ? "" : log.substr(at + marker.size(), end - at - marker.size());
}

}  // namespace

WestonServer::WestonServer() {
    // XWayland's socket goes there; on a fresh machine no X server may have made the folder yet.
    if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char dir[] = "/tmp/ondrel-weston-XXXXXX";
    if (mkdtemp(dir) == nullptr) return;
    runtimeDir_ = dir;
    const std::string logArgument = "--log=" + runtimeDir_ + "/weston.log";
    pid_ = fork();
    if (pid_ < 0) return;
    if (pid_ == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("DISPLAY");
        execlp("weston", "weston", "--backend=headless-backend.so", "--xwayland", "--socket=wayland-ondrel",
               "--width=1024", "--height=768", "--idle-time=0", logArgument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until weston names the display, or ends without one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (display_.empty() && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // The child is already reaped here, so its pid may be reused; -1 keeps the destructor
            // from signalling it.
            pid_ = -1;
            return;
        }
        display_ = ListeningDisplay(Log());
        if (display_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

WestonServer::~WestonServer() {
    if (pid_ > 0) {
        TerminateAndReap(pid_);
    }
    if (!runtimeDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir_, ignored);
    }
}

std::string WestonServer::Log() const {
    // Each call reads the file from its start; before weston has created it, the result is empty.
    std::ifstream log(runtimeDir_ + "/weston.log");
    std::ostringstream text;
    text << log.rdbuf();
    return text.str();
}

}  // namespace e2e
