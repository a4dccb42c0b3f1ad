// The program's command line on the desktop: --help and --version answer
// without opening a display, a file goes on to the program, anything else is
// refused with exit code 2.
#include <gtest/gtest.h>

#include "child_process.h"
#include "desktop_session.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace e2e {
namespace {

using namespace std::chrono_literals;

struct Answer {
    std::optional<int> exitCode;
    std::string out;
    std::string err;
};

// Runs the program with an X display that does not exist: an answer that
// opened it would end with "cannot open display" and exit code 1.
Answer RunProgram(const std::vector<std::string>& arguments) {
    ChildProcess::Environment environment{{"DISPLAY", ":9417"}, {"ONDREL_BACKEND", std::nullopt}};
    AddTestEnvironment(environment);
    std::vector<std::string> argv{ONDREL_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess program(argv, environment);
    Answer run;
    run.exitCode = program.Wait(30s);
    run.out = program.StandardOutput();
    run.err = program.StandardError();
    return run;
}

TEST(CommandLineTest, HelpShowsTheUsageTheMouseKeysMenuAndEnvironment) {
    const Answer run = RunProgram({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("Usage: ondrel [--help | --version | [--points] FILE]\n", 0), 0u) << run.out;
    for (const char* topic :
         {"left click", "wheel", "Q, A", "P, D", "Midpoint Subdivision", "Display Shells", "DISPLAY", "ONDREL_BACKEND",
          "ONDREL_SCALE", "GDK_SCALE", "Xft.dpi", "ondrel > curve.txt", "--points FILE", "-h, --help"})
        EXPECT_NE(run.out.find(topic), std::string::npos) << topic;
}

TEST(CommandLineTest, ShortHelpIsHelp) {
    const Answer run = RunProgram({"-h"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, RunProgram({"--help"}).out);
}

TEST(CommandLineTest, VersionIsTheProjectsVersion) {
    const Answer run = RunProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "ondrel " ONDREL_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

struct Refused {
    std::vector<std::string> arguments;
    const char* named;  // the argument that the one error line names
};

TEST(CommandLineTest, AnyOtherArgumentGetsOneLineNamingItAndExitCode2) {
    const Refused cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"-h", "extra"}, "extra"},
        {{""}, ""},
        {{"drawing.txt", "--help"}, "drawing.txt"},
        {{"--help", "extra"}, "extra"},
        {{"--version", "--help"}, "--help"},
        {{"-"}, "-"},
        {{"--points", "curve.txt", "more.txt"}, "more.txt"},
    };
    for (const Refused& refused : cases) {
        const Answer run = RunProgram(refused.arguments);
        EXPECT_EQ(run.exitCode, 2) << refused.named;
        EXPECT_EQ(run.out, "") << refused.named;
        EXPECT_EQ(run.err, "ondrel: unexpected argument \"" + std::string(refused.named) + "\" (try ondrel --help)\n");
    }
}

// A file goes on to the program, which opens the display first.
TEST(CommandLineTest, AFileIsLeftToTheProgram) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"curve.txt"}, {"--points", "curve.txt"}, {"--points", "-"}}) {
        const Answer run = RunProgram(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.back();
        EXPECT_EQ(run.err, "ondrel: cannot open display \":9417\"\n") << arguments.back();
    }
    const Answer alone = RunProgram({"--points"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_EQ(alone.err, "ondrel: --points needs a FILE, or - for the standard input (try ondrel --help)\n");
}

TEST(CommandLineTest, AnswerThatCannotBeWrittenIsAFailure) {
    for (const char* option : {"--help", "--version"}) {
        const std::string command = std::string("'") + ONDREL_EXE + "' " + option + " > /dev/full 2> /dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << option;
        EXPECT_EQ(WEXITSTATUS(status), 1) << option;
    }
}

}  // namespace
}  // namespace e2e
