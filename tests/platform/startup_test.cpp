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
// normal path, once. A second SIGINT, or a second SIGTERM, while it closes
// ends it at once; a hang-up never does (a closing terminal sends two).
TEST(Startup, SignalsCloseTheWindowOnceAndOnlyARepeatedInterruptOrTerminateEndsTheProgram) {
    const struct {
        const char* signals;
        int endsBy;  // the signal that ends the program at once; 0 when it closes
    } cases[] = {
        {"INT", 0},      {"TERM", 0},         {"HUP", 0},          {"HUP,HUP", 0},         {"HUP,INT", 0},
        {"INT,TERM", 0}, {"TERM,HUP,HUP", 0}, {"INT,INT", SIGINT}, {"TERM,TERM", SIGTERM}, {"INT,HUP,INT", SIGINT},
    };
    for (const auto& c : cases) {
        const ProbeRun run = RunProbe(std::string("signals ") + c.signals);
        if (c.endsBy == 0) {
            EXPECT_EQ(run.output, "WM_CLOSE\nWM_DESTROY\nended\n") << c.signals;
            EXPECT_EQ(run.exitCode, 0) << c.signals;
        } else {
            EXPECT_TRUE(run.EndedBy(c.endsBy)) << c.signals << ": exit code " << run.exitCode;
            EXPECT_EQ(run.output, "") << c.signals;
        }
    }
}

// Before the first window there is nothing to close, and the start-up may
// be blocked on a file that never comes: each of these signals ends the
// program at once, as its default does.
TEST(Startup, ASignalBeforeAnyWindowEndsTheProgramAtOnce) {
    for (const char* name : {"INT", "TERM", "HUP"}) {
        const ProbeRun run = RunProbe(std::string("before-window ") + name);
        const int number = std::string(name) == "INT" ? SIGINT : std::string(name) == "TERM" ? SIGTERM : SIGHUP;
        EXPECT_TRUE(run.EndedBy(number)) << name << ": exit code " << run.exitCode;
        EXPECT_EQ(run.output, "") << name;
    }
}

}  // namespace
