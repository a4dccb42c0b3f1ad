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

#include "lab/input/presets.h"
#include "lab/measurement/report.h"
#include "lab_run.h"

namespace {

// Drives the lab's command line from outside and judges it by exit code, standard output and
// standard error. Most tests hand an argument list, once with piped input too, to RunLab; JSON
// answers go through RunJson, while CSV and tables are compared as text. Expected column names
// come from the lab's own lists, so the tests follow those and fix only particular values. The
// last test starts the executable itself on a pseudo-terminal, because the progress line appears
// there. The tests share no state and can run in any order.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, HelpNamesCommandsPresetsAndTheReference) {
    const LabRun help = RunLab({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"compare", "advise", "render", "sweep", "--version", "ondrel | ondrel-lab compare -", "128-bit",
                             "lines of at most 4096 bytes, at most 64 MiB in all, JSON nested at most 64 deep",
                             "byte-order mark"}) {
        EXPECT_TRUE(Contains(help.out, part)) << part;
    }
    // The names are read from the lab's own list, so a preset added there but left out of the help
    // fails here without an edit to this test.
    for (const lab::Preset& preset : lab::Presets()) EXPECT_TRUE(Contains(help.out, preset.name)) << preset.name;

    const struct {
        const char* command;
        const char* part;
    } commands[] = {{"compare", "128-bit"},
                    {"compare", "--runs"},
                    {"compare", "--follow"},
                    {"compare", "eval_error_bound_px"},
                    {"compare", "running_error_bound_px"},
                    {"advise", "Wang's formula"},
                    {"advise", "--follow"},
                    {"render", "PNG (Linux only)"},
                    {"render", "--shells"},
                    {"render", "--error-map"},
                    {"sweep", "--x"},
                    {"sweep", "logarithmic"}};
    for (const auto& c : commands) {
        const LabRun run = RunLab({c.command, "--help"});
        EXPECT_EQ(run.exitCode, 0) << c.command;
        EXPECT_TRUE(Contains(run.out, c.part)) << c.command << " --help lacks " << c.part << ":\n" << run.out;
    }

    const LabRun version = RunLab({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // A search with rfind from position 0 can match only at the start, so this is a prefix test
    // that leaves the version number free.
    EXPECT_EQ(version.out.rfind("ondrel-lab ", 0), 0u) << version.out;
}

TEST(CommandLine, CompareJsonKeepsItsNames) {
    const LabRun run = RunLab({"compare", "--preset", "cusp", "--detail", "1-2", "--runs", "3", "--format", "json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document["points"].size(), 4u);
    EXPECT_EQ(document["points"][1], nlohmann::json::array({520.0, 100.0}));
    // Fatal, because the code below indexes up to results[5]: two details for each of three
    // algorithms make six.
    ASSERT_EQ(document["results"].size(), 6u);
    // Compared as sets, so a missing key and an extra one both fail. Order is not covered here;
    // the CSV header test covers it.
    const std::set<std::string> expectedKeys(lab::ResultColumns().begin(), lab::ResultColumns().end());
    std::set<std::string> algorithms;
    for (const nlohmann::json& result : document["results"]) {
        std::set<std::string> keys;
        for (const auto& item : result.items()) keys.insert(item.key());
        EXPECT_EQ(keys, expectedKeys);
        const std::string algorithm = result["algorithm"];
        algorithms.insert(algorithm);
        // Every algorithm's evaluation error is measured; the bound and the
        // condition number are NLI's and BB-Form's.
        EXPECT_TRUE(result["eval_error_max_px"].is_number());
        EXPECT_TRUE(result["eval_error_max_ulp"].is_number());
        // Comparing the two truth values checks both directions: null for midpoint, and not null
        // for the other two.
        EXPECT_EQ(result["eval_error_bound_px"].is_null(), algorithm == "midpoint");
        EXPECT_EQ(result["running_error_bound_px"].is_null(), algorithm == "midpoint");
        EXPECT_EQ(result["condition_number"].is_null(), algorithm == "midpoint");
        if (algorithm != "midpoint") {
            // The three figures form a chain: measured error, then the running bound, then the
            // looser bound. For example, a running bound below the measured error would not be a
            // bound at all.
            EXPECT_LE(result["eval_error_max_px"].get<double>(), result["running_error_bound_px"].get<double>());
            EXPECT_LE(result["running_error_bound_px"].get<double>(), result["eval_error_bound_px"].get<double>());
            EXPECT_GE(result["condition_number"].get<double>(), 1.0);
        }
        EXPECT_EQ(result["runs"], 3);
    }
    EXPECT_EQ(algorithms, (std::set<std::string>{"nli", "bb", "midpoint"}));
    // Midpoint subdivision at detail 2 of four points: 4·3 + 1 points, three splits.
    const nlohmann::json& split = document["results"][5];
    // Results are grouped by algorithm with details ascending, so index 5, the last, is midpoint
    // at detail 2. One split and then one of each half give 1 + 2 = 3 splits and four pieces; each
    // adds three points to the shared first one.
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
    // No third line may follow: one algorithm without --detail gives a single row, whose detail is
    // the 9 checked below.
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
    // The three points come from the complete listing. The later P0 line, which breaks off after
    // its comma, does not replace it, and the log lines around them are passed over.
    EXPECT_TRUE(Contains(table.out, "3 control points: (100, 380) (250, 90) (400, 380)")) << table.out;
    // Rows of aligned columns: the last row is midpoint subdivision at detail 2, 9 points.
    const std::size_t lastRow = table.out.rfind("\nmidpoint ");
    ASSERT_NE(lastRow, std::string::npos) << table.out;
    // Extraction skips the leading newline and the padding, so column widths can change without
    // breaking this. The expected 9 points are four pieces of two points each, plus the first.
    std::istringstream cells(table.out.substr(lastRow));
    std::string name, detail, points;
    cells >> name >> detail >> points;
    EXPECT_EQ(detail + " " + points, "2 9");
}

// The exit code is checked with EXPECT because gtest's fatal assertions need a void function.
// After a failed run the parse may throw, which gtest also reports as a failure of the calling
// test.
nlohmann::json RunJson(const std::vector<std::string>& arguments) {
    const LabRun run = RunLab(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// advise's levels are the least at which compare's Hausdorff distance is
// within the tolerance, the upper end of its enclosure included, with
// compare's figures for that level; no level within it gives a null detail
// and level 9's figures. Wang's flattening, measured, is within too.
TEST(CommandLine, AdviseAgreesWithCompare) {
    const struct {
        const char* preset;
        const char* tolerance;
        long long wang;  // worked by hand from the presets' points
    } cases[] = {{"loop", "0.5", 41}, {"spread", "0.1", 640}};
    for (const auto& c : cases) {
        // One run is enough, since the timings are not compared.
        const nlohmann::json advice =
            RunJson({"advise", "--preset", c.preset, "--tolerance", c.tolerance, "--runs", "1", "--format", "json"});
        const nlohmann::json compare =
            RunJson({"compare", "--preset", c.preset, "--detail", "1-9", "--runs", "1", "--format", "json"});
        const double tolerance = std::stod(c.tolerance);
        EXPECT_EQ(advice["points"], compare["points"]);
        EXPECT_EQ(advice["tolerance_px"], tolerance);
        EXPECT_EQ(advice["wang_segments"], c.wang) << c.preset;
        EXPECT_LE(advice["wang_hausdorff_px"].get<double>(), tolerance) << c.preset;
        // A floor as well as a ceiling: for the loop at 0.5 px the distance must exceed 0.005 px,
        // so a zero reported in place of a measurement fails.
        EXPECT_GT(advice["wang_hausdorff_px"].get<double>(), tolerance / 100.0) << c.preset;
        ASSERT_EQ(advice["advice"].size(), 3u);
        for (const nlohmann::json& a : advice["advice"]) {
            std::set<std::string> keys;
            for (const auto& item : a.items()) keys.insert(item.key());
            EXPECT_EQ(keys, (std::set<std::string>{"algorithm", "detail", "curve_points", "hausdorff_max_px",
                                                   "hausdorff_accuracy_px", "blends", "multiplications", "pow_calls",
                                                   "splits", "time_us_median"}));
            // Zero means that no level qualified, since details start at 1. The search relies on
            // compare listing each algorithm's details in ascending order: it stops at the first
            // that fits, and otherwise leaves the last row, level 9, in chosen.
            int least = 0;
            nlohmann::json chosen;
            for (const nlohmann::json& r : compare["results"]) {
                if (r["algorithm"] != a["algorithm"]) continue;
                chosen = r;
                // The accuracy is added so that the whole enclosure must fit: at tolerance 0.5, a
                // distance of 0.4999 with accuracy 0.0002 reaches 0.5001 and is passed over.
                if (r["hausdorff_max_px"].get<double>() + r["hausdorff_accuracy_px"].get<double>() <= tolerance) {
                    least = r["detail"];
                    break;
                }
            }
            if (least == 0) {
                EXPECT_TRUE(a["detail"].is_null()) << c.preset << " " << a["algorithm"];
            } else {
                EXPECT_EQ(a["detail"], least) << c.preset << " " << a["algorithm"];
            }
            // The median time is left out because the two commands are separate runs that each
            // measure it anew.
            for (const char* key : {"curve_points", "hausdorff_max_px", "hausdorff_accuracy_px", "blends",
                                    "multiplications", "pow_calls", "splits"}) {
                EXPECT_EQ(a[key], chosen[key]) << c.preset << " " << a["algorithm"] << " " << key;
            }
        }
        // The spread's NLI is not within 0.1 px at any level, midpoint subdivision is.
        if (std::string(c.preset) == "spread") {
            EXPECT_TRUE(advice["advice"][0]["detail"].is_null());
            EXPECT_FALSE(advice["advice"][2]["detail"].is_null());
        }
    }

    // Midpoint subdivision at detail 9 is within 0.005 px of the spread's
    // curve (0.0034954 px), which sampling the curve read as 0.0072.
    const nlohmann::json spread = RunJson({"advise", "--preset", "spread", "--tolerance", "0.005", "--algorithm",
                                           "midpoint", "--runs", "1", "--format", "json"});
    // A reading of 0.0072 would exceed the 0.005 asked for and make this detail null.
    EXPECT_EQ(spread["advice"][0]["detail"], 9);
    EXPECT_NEAR(spread["advice"][0]["hausdorff_max_px"].get<double>(), 0.0034954, 1e-7);
    // Wang's flattening of more than 16,384 segments is not measured: the
    // spread's at 1e-6 px, 202,317 segments, took 1 GB and minutes.
    const nlohmann::json fine = RunJson({"advise", "--preset", "spread", "--tolerance", "1e-6", "--algorithm", "nli",
                                         "--runs", "1", "--format", "json"});
    // The segment count is still reported above the limit; only its measured distance becomes
    // null.
    EXPECT_GT(fine["wang_segments"].get<long long>(), lab::kMostMeasuredWangSegments);
    EXPECT_TRUE(fine["wang_hausdorff_px"].is_null());

    const LabRun csv = RunLab({"advise", "--preset", "loop", "--tolerance", "0.5", "--runs", "1", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    std::string header;
    for (const std::string& column : lab::AdviceColumns()) header += (header.empty() ? "" : ",") + column;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), header);
    // The leading newline ties the match to the start of a row.
    EXPECT_TRUE(Contains(csv.out, "\nnli,7,30,")) << csv.out;
    EXPECT_TRUE(Contains(csv.out, ",0.5,41,0.")) << csv.out;
    const LabRun table = RunLab({"advise", "--preset", "loop", "--tolerance", "0.5", "--runs", "1"});
    EXPECT_TRUE(Contains(table.out, "Wang's formula: 41 uniform segments (42 curve points)")) << table.out;

    // Zero, a negative, a value that compares false with everything, and a number with trailing
    // text: a plain std::stod would read the last as 0.5. Each must exit with 2 and name the
    // option.
    for (const char* bad : {"0", "-1", "nan", "0.5px"}) {
        const LabRun refused = RunLab({"advise", "--preset", "loop", "--tolerance", bad});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_TRUE(Contains(refused.err, "--tolerance")) << refused.err;
    }
}

// Standard error on a terminal (a pseudo-terminal here) carries the progress
// line, each step over the last, and it is cleared at the end.
TEST(CommandLine, ProgressLineOnATerminal) {
    const std::string csv = TempPath("progress.csv");
    int terminal = -1;
    // The child gets the pseudo-terminal as its standard input, output and error; the parent keeps
    // the other end in terminal.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(ONDREL_LAB_EXE, "ondrel-lab", "sweep", "--preset", "line", "--runs", "1", "--csv", csv.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the test process's exit
        // handlers or flushing its copied buffers, and the 127 fails the status check below.
        _exit(127);
    }
    std::string seen;
    char buffer[4096];
    // Read to the end before waiting, or a child blocked on a full terminal buffer would never
    // exit. On Linux the read fails with an error once the child's side closes, so the loop ends
    // on a negative result as well as on zero.
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<std::size_t>(n));
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    // The carriage return goes to the start of the line and the escape sequence erases to its end.
    // One preset, three algorithms and nine details give the 27 steps.
    EXPECT_TRUE(Contains(seen, "\r\033[Ksweep 1/27 line nli detail 1")) << seen;
    EXPECT_TRUE(Contains(seen, "\r\033[Ksweep 27/27 line midpoint detail 9")) << seen;
    // The clearing sequence is four characters long, and nothing may follow it.
    EXPECT_EQ(seen.substr(seen.size() - 4), "\r\033[K");
}

}  // namespace
