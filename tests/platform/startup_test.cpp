// main() calls WinMain as the Windows start-up code does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>

#include <cstdio>
#include <string>

namespace {

struct ProbeRun {
    std::string output;
    int exitCode = -1;
    int signal = 0;  // the signal that ended it, 0 when it exited

    // The shell reports a program that a signal ended as 128 + the signal, or execs it.
    bool EndedBy(int number) const { return signal == number || exitCode == 128 + number; }
};

ProbeRun RunProbe(const std::string& arguments) {
    ProbeRun run;
    const std::string command = "'" PLATFORM_MAIN_PROBE "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

TEST(Startup, MainPassesTheCommandLineAndShowDefaultAndReturnsWinMainsResult) {
    const ProbeRun run = RunProbe("\"two words\" plain");
    EXPECT_EQ(run.exitCode, 7);
    const std::string expected = "module own, previous null, arguments [\"two words\" plain], show 10, command line [" +
                                 std::string(PLATFORM_MAIN_PROBE) + " \"two words\" plain]\n";
    EXPECT_EQ(run.output, expected);
}

// A signal that asks the program to end closes its window through the
// normal path, once; the same signal again while it closes ends it at once.
TEST(Startup, SignalsCloseTheWindowOnceAndASecondOneEndsTheProgram) {
    const struct {
        const char* name;
        int number;
    } signals[] = {{"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}};
    for (const auto& signal : signals) {
        const ProbeRun once = RunProbe(std::string("signal ") + signal.name + " 1");
        EXPECT_EQ(once.output, "WM_CLOSE\nWM_DESTROY\nended\n") << signal.name;
        EXPECT_EQ(once.exitCode, 0) << signal.name;
        const ProbeRun twice = RunProbe(std::string("signal ") + signal.name + " 2");
        EXPECT_TRUE(twice.EndedBy(signal.number)) << signal.name << ": exit code " << twice.exitCode;
        EXPECT_EQ(twice.output, "") << signal.name;
    }
}

}  // namespace
