// A program started for a test, its standard output and error captured.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class ChildProcess {
public:
    // environment: variables to set (or, with an empty optional, to unset) on top of ours.
    using Environment = std::map<std::string, std::optional<std::string>>;

    // Where the standard output goes: a terminal, as when a user starts the
    // program from one, or a pipe.
    enum class Output { Terminal, Pipe };

    ChildProcess(const std::vector<std::string>& argv, const Environment& environment,
                 Output output = Output::Terminal);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();  // kills the program if it still runs

    pid_t pid() const { return pid_; }
    bool Running();
    // The exit code, or nothing when the program did not end in time or was killed by a signal.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    std::string StandardOutput();
    std::string StandardError();

private:
    void Reap(int status);

    pid_t pid_ = -1;
    bool reaped_ = false;
    std::optional<int> exitCode_;
    std::mutex mutex_;
    std::string out_;
    std::string err_;
    std::thread outReader_;
    std::thread errReader_;
};

}  // namespace e2e
