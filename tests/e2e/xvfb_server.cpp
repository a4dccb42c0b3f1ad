#include "xvfb_server.h"

#include "child_process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// How long a server waits for a number of the range that other tests hold.
constexpr std::chrono::seconds kDisplayWait{120};

// Whether an X server holds the display number: its lock file or its socket
// is there (a server started with -displayfd makes no lock file).
bool Held(int number) {
    const std::string n = std::to_string(number);
    return access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0 || access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0;
}

// The display numbers ONDREL_TEST_DISPLAYS names ("130-139", or "130"); none
// when it is unset or unreadable, and the server then picks a free one.
std::vector<int> DisplayChoices() {
    const char* range = std::getenv("ONDREL_TEST_DISPLAYS");
    int first = 0;
    int last = 0;
    if (range == nullptr) return {};
    const int read = std::sscanf(range, "%d-%d", &first, &last);
    if (read == 1) last = first;
    if (read < 1 || first < 0 || last < first) return {};
    std::vector<int> numbers;
    for (int number = first; number <= last; ++number) numbers.push_back(number);
    return numbers;
}

}  // namespace

XvfbServer::XvfbServer(int depth, const std::string& size) {
    const std::string screen = size + "x" + std::to_string(depth);
    const std::vector<int> choices = DisplayChoices();
    if (choices.empty()) {
        if (!Launch("", screen)) failure_ = "Xvfb did not start";
        return;
    }
    // A number that another server holds makes Xvfb give up: the next one is
    // tried, and the range again until one comes free.
    const auto start = std::chrono::steady_clock::now();
    do {
        for (int number : choices) {
            const std::string wanted = ":" + std::to_string(number);
            bool launched = Launch(wanted, screen);
            // The server that held it may have just ended.
            if (!launched && !Held(number)) launched = Launch(wanted, screen);
            if (launched) return;
            if (!Held(number)) {
                failure_ = "Xvfb did not start on :" + std::to_string(number);
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() - start < kDisplayWait);
    failure_ = "every display number of ONDREL_TEST_DISPLAYS=" + std::string(std::getenv("ONDREL_TEST_DISPLAYS")) +
               " stayed held by other servers for " + std::to_string(kDisplayWait.count()) + " s";
}

bool XvfbServer::Launch(const std::string& wanted, const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        std::vector<const char*> args = {"Xvfb"};
        if (!wanted.empty()) args.push_back(wanted.c_str());
        for (const char* arg : {"-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp"})
            args.push_back(arg);
        args.push_back(nullptr);
        execvp("Xvfb", const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number it took once it accepts connections.
    std::string number;
    pollfd waitFor{fds[0], POLLIN, 0};
    while (poll(&waitFor, 1, 20000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        Stop();
        return false;
    }
    display_ = ":" + number;
    return true;
}

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop() {
    if (pid_ <= 0) return;
    TerminateAndReap(pid_);
    pid_ = -1;
}

}  // namespace e2e
