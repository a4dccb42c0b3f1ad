#include "core/process.h"

#include "core/layer_state.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace winlayer {
namespace {

constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The signal that asked for the close; 0 until one did.
volatile std::sig_atomic_t closeSignal = 0;
bool closePosted = false;

// Whether a SIGINT, a SIGTERM came before. A second Ctrl+C or kill is a
// user's deliberate repeat; a hang-up is not counted, because a closing
// terminal sends two (its shell passes one on, the kernel sends another when
// the shell is gone).
volatile std::sig_atomic_t interruptTaken = 0;
volatile std::sig_atomic_t terminateTaken = 0;

// Whether a window was made: before it there is nothing to close, and the
// program may be waiting on something that never comes (a FIFO no one opens,
// a terminal that went away).
volatile std::sig_atomic_t windowMade = 0;

void EndAsTheSignalDoes(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnCloseSignal(int signal) {
    if (windowMade == 0) {
        EndAsTheSignalDoes(signal);
        return;
    }
    volatile std::sig_atomic_t* taken = signal == SIGINT    ? &interruptTaken
                                        : signal == SIGTERM ? &terminateTaken
                                                            : nullptr;
    if (taken != nullptr && *taken != 0) {
        // Asked again: end now, as the signal's default does.
        EndAsTheSignalDoes(signal);
        return;
    }
    if (taken != nullptr) *taken = 1;
    if (closeSignal == 0) closeSignal = signal;
}

}  // namespace

void OpenClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        // The lowest free number is the closed one: the lower ones are open by now.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void PrepareStandardOutput() {
    std::signal(SIGPIPE, SIG_IGN);
    // A file that may grow no more (ulimit -f) then fails the write, as a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

void InstallCloseOnSignals() {
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kCloseSignals) sigaction(signal, &action, nullptr);
}

void CloseOnSignalsFromNowOn() { windowMade = 1; }

void CloseWindowsOnSignal() {
    if (closeSignal == 0 || closePosted) return;
    std::vector<HWND> windows;
    for (const auto& [hwnd, window] : Layer().windows)
        if (!window->destroying) windows.push_back(hwnd);
    if (windows.empty()) return;
    closePosted = true;
    // After the input that came before the signal, as a close box's click comes.
    for (HWND hwnd : windows) PostInput(hwnd, WM_CLOSE, 0, 0);
}

}  // namespace winlayer
