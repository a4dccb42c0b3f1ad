// main() calls WinMain as the Windows start-up code does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProbeRun {
    std::string output;
    int exitCode = -1;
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
    return run;
}

TEST(Startup, MainPassesTheCommandLineAndShowDefaultAndReturnsWinMainsResult) {
    const ProbeRun run = RunProbe("\"two words\" plain");
    EXPECT_EQ(run.exitCode, 7);
    const std::string expected = "module own, previous null, arguments [\"two words\" plain], show 10, command line [" +
                                 std::string(PLATFORM_MAIN_PROBE) + " \"two words\" plain]\n";
    EXPECT_EQ(run.output, expected);
}

}  // namespace
