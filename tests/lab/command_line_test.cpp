// The command line: help, version, the compare formats that scripts rely on,
// and mistakes in the arguments.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include "lab/presets.h"
#include "lab/report.h"
#include "lab_run.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, HelpNamesCommandsPresetsAndTheReference) {
    const LabRun help = RunLab({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"compare", "render", "sweep", "--version", "ondrel | ondrel-lab compare -", "128-bit"}) {
        EXPECT_TRUE(Contains(help.out, part)) << part;
    }
    for (const lab::Preset& preset : lab::Presets()) EXPECT_TRUE(Contains(help.out, preset.name)) << preset.name;

    const struct {
        const char* command;
        const char* part;
    } commands[] = {{"compare", "128-bit"},
                    {"compare", "--runs"},
                    {"render", "PNG (Linux only)"},
                    {"render", "--shells"},
                    {"sweep", "logarithmic"}};
    for (const auto& c : commands) {
        const LabRun run = RunLab({c.command, "--help"});
        EXPECT_EQ(run.exitCode, 0) << c.command;
        EXPECT_TRUE(Contains(run.out, c.part)) << c.command << " --help lacks " << c.part << ":\n" << run.out;
    }

    const LabRun version = RunLab({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("ondrel-lab ", 0), 0u) << version.out;
}

TEST(CommandLine, CompareJsonKeepsItsNames) {
    const LabRun run = RunLab({"compare", "--preset", "cusp", "--detail", "1-2", "--runs", "3", "--format", "json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document["points"].size(), 4u);
    EXPECT_EQ(document["points"][1], nlohmann::json::array({520.0, 100.0}));
    ASSERT_EQ(document["results"].size(), 6u);
    const std::set<std::string> expectedKeys(lab::ResultColumns().begin(), lab::ResultColumns().end());
    std::set<std::string> algorithms;
    for (const nlohmann::json& result : document["results"]) {
        std::set<std::string> keys;
        for (const auto& item : result.items()) keys.insert(item.key());
        EXPECT_EQ(keys, expectedKeys);
        const std::string algorithm = result["algorithm"];
        algorithms.insert(algorithm);
        EXPECT_EQ(result["eval_error_max_px"].is_null(), algorithm == "midpoint");
        EXPECT_EQ(result["eval_error_max_ulp"].is_null(), algorithm == "midpoint");
        EXPECT_EQ(result["runs"], 3);
    }
    EXPECT_EQ(algorithms, (std::set<std::string>{"nli", "bb", "midpoint"}));
    // Midpoint subdivision at detail 2 of four points: 4·3 + 1 points, three splits.
    const nlohmann::json& split = document["results"][5];
    EXPECT_EQ(split["detail"], 2);
    EXPECT_EQ(split["curve_points"], 13);
    EXPECT_EQ(split["splits"], 3);
}

TEST(CommandLine, CompareCsvAndTable) {
    const LabRun csv = RunLab({"compare", "--preset", "loop", "--algorithm", "bb", "--runs", "1", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string header, row, extra;
    std::getline(lines, header);
    std::getline(lines, row);
    EXPECT_FALSE(std::getline(lines, extra));
    std::string expected;
    for (const std::string& column : lab::ResultColumns()) expected += (expected.empty() ? "" : ",") + column;
    EXPECT_EQ(header, expected);
    EXPECT_EQ(row.rfind("bb,9,64,", 0), 0u) << row;

    // The recipe: the program's output piped in, its last listing taken.
    const LabRun table = RunLab({"compare", "-", "--runs", "1", "--detail", "2"},
                                "Math Manager Started...\nP0: (100,380), P1: (250,90), P2: (400,380)\n"
                                "P0: (100,380),\nNumber of display points: 1\n");
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_TRUE(Contains(table.out, "3 control points: (100, 380) (250, 90) (400, 380)")) << table.out;
    // Rows of aligned columns: the last row is midpoint subdivision at detail 2, 9 points.
    const std::size_t lastRow = table.out.rfind("\nmidpoint ");
    ASSERT_NE(lastRow, std::string::npos) << table.out;
    std::istringstream cells(table.out.substr(lastRow));
    std::string name, detail, points;
    cells >> name >> detail >> points;
    EXPECT_EQ(detail + " " + points, "2 9");
}

// Standard error on a terminal (a pseudo-terminal here) carries the progress
// line, each step over the last, and it is cleared at the end.
TEST(CommandLine, ProgressLineOnATerminal) {
    const std::string csv = TempPath("progress.csv");
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(ONDREL_LAB_EXE, "ondrel-lab", "sweep", "--preset", "line", "--runs", "1", "--csv", csv.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<std::size_t>(n));
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_TRUE(Contains(seen, "\r\033[Ksweep 1/27 line nli detail 1")) << seen;
    EXPECT_TRUE(Contains(seen, "\r\033[Ksweep 27/27 line midpoint detail 9")) << seen;
    EXPECT_EQ(seen.substr(seen.size() - 4), "\r\033[K");
}

TEST(CommandLine, MistakesExitTwoWithOneLine) {
    const std::string svg = TempPath("mistake.svg");
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{}, "A subcommand is required"},
        {{"compare"}, "no control points"},
        {{"compare", "points.txt", "--preset", "loop"}, "not both"},
        {{"compare", "--preset", "loop", "--detail", "0-3"}, "expected a level 1 to 9"},
        {{"compare", "--preset", "nosuch"}, "nosuch"},
        {{"render", "--preset", "all", "-o", svg}, "all"},
        {{"render", "--preset", "loop", "-o", TempPath("x.jpg")}, "ending in .png or .svg"},
        {{"render", "--preset", "loop", "-o", svg, "--shells", "1.5"}, "1.5"},
        {{"sweep", "--preset", "loop", "--runs", "0"}, "--runs"},
    };
    for (const auto& c : cases) {
        const LabRun run = RunLab(c.arguments);
        std::string joined;
        for (const std::string& a : c.arguments) joined += a + " ";
        EXPECT_EQ(run.exitCode, 2) << joined;
        EXPECT_TRUE(Contains(run.err, c.message)) << joined << ": " << run.err;
        EXPECT_EQ(run.out, "") << joined;
    }
}

}  // namespace
