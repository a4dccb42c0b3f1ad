// The program started from an interactive shell on a terminal, as a user
// starts it, and the terminal closed under it.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "program_under_test.h"

#include "tests/support/curve_window.h"
#include "tests/support/transcript.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// An interactive bash on a pseudo-terminal, in a session of its own with that
// terminal as its controlling one, as a terminal emulator starts it. Nothing
// reads the terminal while the test runs: the shell writes a few prompts.
class TerminalShell {
public:
    TerminalShell() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no terminal");
        const std::string terminal = ptsname(master_);
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            setsid();
            // The session's first terminal becomes its controlling one.
            const int slave = open(terminal.c_str(), O_RDWR);
            for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) dup2(slave, fd);
            close(slave);
            close(master_);
            // No history written into the home folder when the shell ends.
            setenv("HISTFILE", "/dev/null", 1);
            execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    TerminalShell(const TerminalShell&) = delete;
    TerminalShell& operator=(const TerminalShell&) = delete;
    ~TerminalShell() {
        CloseTerminal();
        if (Wait(10s)) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    void Type(const std::string& text) {
        if (write(master_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("cannot type into the terminal");
    }

    // Closes the terminal's window: the kernel hangs up the terminal.
    void CloseTerminal() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

    // Whether the shell ended within the timeout.
    bool Wait(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (reaped_ || waitpid(pid_, nullptr, WNOHANG) == pid_) return reaped_ = true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// `ondrel > file` typed into the shell: the program's variables on its own
// command line, as a user would set them.
std::string CommandLine(const std::string& display, const std::string& path) {
    ChildProcess::Environment environment{{"DISPLAY", display}};
    AddTestEnvironment(environment);
    std::string line;
    for (const auto& [name, value] : environment)
        if (value) line += name + "='" + *value + "' ";
    return line + "'" + ProgramUnderTest() + "' > '" + path + "'\n";
}

// The shell passes its hang-up on to the program, and the kernel sends the
// program another once the shell is gone: both are one request to close.
TEST(TerminalSessionTest, ClosingTheTerminalEndsTheProgramThroughItsShutdown) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty());
    XDriver driver(server.display());
    ASSERT_TRUE(driver.Connected());
    // A name of this run's own: suites of other builds may run at the same time.
    const std::string path = testing::TempDir() + "ondrel-hangup-output-" + std::to_string(getpid()) + ".txt";
    const std::string startup = StartupOutput() + kFirstPassLine;

    TerminalShell shell;
    shell.Type(CommandLine(server.display(), path));
    const Window window = driver.WaitForWindow(kTitle, 30s);
    ASSERT_NE(window, 0u) << "no window";
    ASSERT_TRUE(WaitUntil([&] { return FileText(path) == startup; })) << FileText(path);

    shell.CloseTerminal();
    EXPECT_TRUE(shell.Wait(30s)) << "the shell did not end";
    EXPECT_TRUE(WaitUntil([&] { return driver.Geometry(window).width == 0; })) << "the window stayed";
    EXPECT_TRUE(WaitUntil([&] { return FileText(path) == startup + ShutdownOutput(); })) << FileText(path);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace e2e
