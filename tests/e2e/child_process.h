// A program started for a test, its standard output and error captured.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// Asks a process to end with SIGTERM and reaps it; one that has not ended
// after `grace` (a server that took the signal while still starting up) is
// killed.
void TerminateAndReap(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(5));

// Where the program's standard output goes: a terminal (the default) or a
// pipe, both read into StandardOutput(); nowhere (closed); a file; a pipe
// whose reader takes `pipeBytes` bytes and then goes away, as `| head -c N`
// does; or a pipe that holds kHeldPipeBytes and whose reader takes nothing
// until ResumeReading(), as a pager before its first page is read.
constexpr std::size_t kHeldPipeBytes = 4096;

struct OutputTarget {
    enum class Kind { Terminal, Pipe, Closed, File, ShortPipe, HeldPipe };
    Kind kind = Kind::Terminal;
    std::string path;
    std::size_t pipeBytes = 0;
    bool nonBlocking = false;  // the pipe's write end handed over in non-blocking mode, as some IDEs do
};

class ChildProcess {
public:
    // environment: variables to set (or, with an empty optional, to unset) on top of ours.
    using Environment = std::map<std::string, std::optional<std::string>>;

    ChildProcess(const std::vector<std::string>& argv, const Environment& environment, const OutputTarget& output = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();  // kills the program if it still runs

    pid_t pid() const { return pid_; }
    bool Running();
    // The exit code, or nothing when the program did not end in time or was killed by a signal.
    // A pipe's reader (OutputTarget::ShortPipe) keeps what it took in StandardOutput().
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    std::string StandardOutput();
    std::string StandardError();
    // An OutputTarget::HeldPipe's reader starts reading.
    void ResumeReading();

private:
    void Reap(int status);

    pid_t pid_ = -1;
    bool reaped_ = false;
    std::optional<int> exitCode_;
    std::mutex mutex_;
    std::condition_variable resumed_;
    bool reading_ = true;
    std::string out_;
    std::string err_;
    std::thread outReader_;
    std::thread errReader_;
};

}  // namespace e2e
