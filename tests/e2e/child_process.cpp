/*
 * Starts a program with its standard output sent to the chosen target and its standard error to a
 * pipe, and collects what it writes. The constructor opens the descriptors, forks and starts
 * reader threads; these append to the two strings under one mutex, so the accessors can copy
 * partial output while the program runs. Running() polls for the end, and Wait() adds a time limit
 * and joins the readers, after which the captured text is final. A held pipe's reader sleeps on a
 * condition variable until ResumeReading(), which Wait() and the destructor also call before they
 * join.
 */
#include "child_process.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace e2e {

void TerminateAndReap(pid_t pid, std::chrono::milliseconds grace) {
    kill(pid, SIGTERM);
    const auto giveUp = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < giveUp) {
        // Nonzero is either the reaped pid or -1 when there is no such child to wait for; both end
        // the wait.
        if (waitpid(pid, nullptr, WNOHANG) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

namespace {

void ReadAll(int fd, std::mutex& mutex, std::string& into) {
    char buffer[4096];
    for (;;) {
        // A terminal's master side reports EIO once the program is gone.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        // Taken only after the blocking read has returned, so a silent program never keeps the
        // accessors waiting for the mutex.
        std::lock_guard<std::mutex> lock(mutex);
        into.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
}

// Reads `limit` bytes, then closes the pipe, as a reader that is done does.
void ReadSome(int fd, std::size_t limit, std::mutex& mutex, std::string& into) {
    char buffer[256];
    std::size_t taken = 0;
    while (taken < limit) {
        // With a limit of 300 the first read asks for 256 bytes and, if it gets them, the next for
        // 44.
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - taken));
        if (n <= 0) break;
        taken += static_cast<std::size_t>(n);
        std::lock_guard<std::mutex> lock(mutex);
        into.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
}

}  // namespace

// By default the standard output is a terminal, as when a user starts the
// program from one: the C library then writes each line at once, so a test
// can wait for it. Output processing is off, so lines end in "\n" alone.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& environment,
                           const OutputTarget& output) {
    using Kind = OutputTarget::Kind;
    // -1 marks an end that does not exist: a file has no read end, a closed output has neither.
    int out[2] = {-1, -1};
    int err[2];
    if (output.kind == Kind::Terminal) {
        out[0] = posix_openpt(O_RDWR | O_NOCTTY);
        if (out[0] < 0 || grantpt(out[0]) != 0 || unlockpt(out[0]) != 0) throw std::runtime_error("no terminal");
        out[1] = open(ptsname(out[0]), O_RDWR | O_NOCTTY);
        termios settings{};
        if (out[1] < 0 || tcgetattr(out[1], &settings) != 0) throw std::runtime_error("no terminal");
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(out[1], TCSANOW, &settings);
    } else if (output.kind == Kind::File) {
        out[1] = open(output.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out[1] < 0) throw std::runtime_error("cannot create " + output.path);
    } else if (output.kind == Kind::Pipe || output.kind == Kind::ShortPipe) {
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    } else if (output.kind == Kind::HeldPipe) {
        if (pipe(out) != 0 || fcntl(out[1], F_SETPIPE_SZ, static_cast<int>(kHeldPipeBytes)) < 0)
            throw std::runtime_error("pipe failed");
        reading_ = false;
    }
    // The flag belongs to the open file description, which fork and dup2 share, so the program
    // finds it on its standard output.
    if (output.nonBlocking && fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK) != 0)
        throw std::runtime_error("no non-blocking pipe");
    if (pipe(err) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        if (out[1] >= 0) dup2(out[1], STDOUT_FILENO);
        else close(STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (out[0] >= 0) close(out[0]);
        if (out[1] >= 0) close(out[1]);
        // A read end left open in the child would keep the pipe alive after our reader closes its
        // own, and the program's writes would not fail.
        close(err[0]);
        close(err[1]);
        for (const auto& [name, value] : environment) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv fails; _exit leaves without running the exit handlers or flushing
        // the stdio buffers copied from the test process.
        _exit(127);
    }
    // While the parent held a write end, the readers would see no end of file and the joins would
    // hang.
    if (out[1] >= 0) close(out[1]);
    close(err[1]);
    if (output.kind == Kind::Terminal || output.kind == Kind::Pipe)
        outReader_ = std::thread(ReadAll, out[0], std::ref(mutex_), std::ref(out_));
    if (output.kind == Kind::HeldPipe)
        outReader_ = std::thread([this, fd = out[0]] {
            {
                // The lock is released before ReadAll, which takes the same mutex itself. The
                // predicate also covers a resume that came before this thread got here.
                std::unique_lock<std::mutex> lock(mutex_);
                resumed_.wait(lock, [this] { return reading_; });
            }
            ReadAll(fd, mutex_, out_);
        });
    if (output.kind == Kind::ShortPipe)
        outReader_ = std::thread(ReadSome, out[0], output.pipeBytes, std::ref(mutex_), std::ref(out_));
    errReader_ = std::thread(ReadAll, err[0], std::ref(mutex_), std::ref(err_));
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    ResumeReading();
    if (outReader_.joinable()) outReader_.join();
    if (errReader_.joinable()) errReader_.join();
}

// A program killed by a signal leaves exitCode_ empty.
void ChildProcess::Reap(int status) {
    reaped_ = true;
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
}

bool ChildProcess::Running() {
    // A pid can be waited for once and may then be reused, so a reaped one is not asked about
    // again.
    if (reaped_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        Reap(status);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        // The readers stay unjoined on a timeout, so Wait() can be called again.
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The pipes close when the program is gone: all of its output is in,
    // once a held pipe's reader takes what the pipe holds.
    ResumeReading();
    if (outReader_.joinable()) outReader_.join();
    if (errReader_.joinable()) errReader_.join();
    return exitCode_;
}

void ChildProcess::ResumeReading() {
    const std::lock_guard<std::mutex> lock(mutex_);
    reading_ = true;
    resumed_.notify_all();
}

std::string ChildProcess::StandardOutput() {
    std::lock_guard<std::mutex> lock(mutex_);
    return out_;
}

std::string ChildProcess::StandardError() {
    std::lock_guard<std::mutex> lock(mutex_);
    return err_;
}

}  // namespace e2e
