// The samples subcommand: its rows' maxima are compare's figures, to the bit;
// chosen parameters are evaluated as the program evaluates them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>

#include "lab/measurement/sample_report.h"
#include "lab_run.h"

namespace {

// Runs the samples subcommand and checks its rows against compare's summary figures, against the
// guarantees at chosen parameters and against the expected text layouts. JSON output goes through
// RunJson, and Largest reduces a column of rows to the single value that compare reports. Figures
// are compared for equality, with no tolerance, so both subcommands have to arrive at the same
// doubles.
nlohmann::json RunJson(const std::vector<std::string>& arguments) {
    const LabRun run = RunLab(arguments);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed run
    // the parse below still happens, and throws if the output is not JSON.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// The largest of a column, null when a row's is null (as compare's figure).
nlohmann::json Largest(const nlohmann::json& samples, const std::string& key) {
    // Needs at least one row, as front() of an empty array is undefined; the caller asserts that
    // before it calls.
    nlohmann::json most = samples.front()[key];
    for (const nlohmann::json& row : samples) {
        // Null is sticky: once one row lacks the figure, the result stays null whatever the later
        // rows hold.
        if (row[key].is_null() || most.is_null()) {
            most = nullptr;
        } else {
            most = std::max(most.get<double>(), row[key].get<double>());
        }
    }
    return most;
}

TEST(Samples, MaximaAreComparesFigures) {
    for (const char* preset : {"random", "spread"}) {
        // One compare for every algorithm and level, then the rows of each.
        const nlohmann::json compare =
            RunJson({"compare", "--preset", preset, "--algorithm", "nli", "--algorithm", "bb", "--algorithm", "midpoint",
                     "--algorithm", "compensated", "--algorithm", "vs", "--detail", "3,6", "--runs", "1", "--format", "json"});
        // Walks compare's results in step with the two loops, so they must come ordered by
        // algorithm first and level second: nli 3, nli 6, bb 3 and so on. The checks of algorithm
        // and detail below catch a slip in that order.
        std::size_t next = 0;
        for (const char* algorithm : {"nli", "bb", "midpoint", "compensated", "vs"}) {
            for (const char* detail : {"3", "6"}) {
                const nlohmann::json samples = RunJson(
                    {"samples", "--preset", preset, "--algorithm", algorithm, "--detail", detail, "--format", "json"});
                const std::string where = std::string(preset) + " " + algorithm + " " + detail;
                EXPECT_EQ(samples["points"], compare["points"]) << where;
                EXPECT_EQ(samples["algorithm"], algorithm);
                EXPECT_EQ(samples["detail"], std::stoi(detail));
                const nlohmann::json& result = compare["results"][next++];
                EXPECT_EQ(result["algorithm"], algorithm);
                EXPECT_EQ(result["detail"], std::stoi(detail));
                const nlohmann::json& rows = samples["samples"];
                ASSERT_FALSE(rows.empty());
                std::set<std::string> keys;
                for (const auto& item : rows.front().items()) keys.insert(item.key());
                // As sets, so the order of the columns is not checked. Taking begin and end from
                // two calls works only if SampleColumns() returns a reference to one and the same
                // list.
                EXPECT_EQ(keys, std::set<std::string>(lab::SampleColumns().begin(), lab::SampleColumns().end()));
                // Null equals null here, so a figure that an algorithm does not have must be
                // missing from the rows and from compare alike.
                EXPECT_EQ(Largest(rows, "error_px"), result["eval_error_max_px"]) << where;
                EXPECT_EQ(Largest(rows, "error_ulp"), result["eval_error_max_ulp"]) << where;
                EXPECT_EQ(Largest(rows, "condition_x"), result["condition_number_x"]) << where;
                EXPECT_EQ(Largest(rows, "condition_y"), result["condition_number_y"]) << where;
                EXPECT_EQ(Largest(rows, "bound_px"), result["eval_error_bound_px"]) << where;
                EXPECT_EQ(Largest(rows, "running_bound_px"), result["running_error_bound_px"]) << where;
                // The evaluating algorithms: every sample below 1 and the last
                // point; midpoint subdivision: the ends of its pieces.
                if (std::string(algorithm) == "midpoint") {
                    // Neighbouring pieces share an end, so 8 pieces give 9 points and 64 give 65.
                    // Another level in the loop above would need its own count here.
                    EXPECT_EQ(rows.size(), std::stoul(detail) == 3 ? 9u : 65u) << where;
                } else {
                    EXPECT_EQ(rows.size(), result["curve_points"].get<std::size_t>()) << where;
                }
                EXPECT_EQ(rows.back()["t"], 1.0);
            }
        }
    }
}

// Parameters of one's choosing: below 2^-29, where 1 − t rounds in double,
// and the ends. The point is the program's NLIPoint or BBFormPoint; at the
// ends it is a control point, exact.
TEST(Samples, ChosenParameters) {
    for (const char* algorithm : {"nli", "bb"}) {
        const nlohmann::json samples =
            RunJson({"samples", "--preset", "loop", "--algorithm", algorithm, "--t", "0,1e-9,0.3,1", "--format", "json"});
        // With --t no level is involved, so the field is null instead of a default.
        EXPECT_TRUE(samples["detail"].is_null());
        const nlohmann::json& rows = samples["samples"];
        ASSERT_EQ(rows.size(), 4u);
        // The parameter is taken as a float and then widened, so the 0.3 of the command line comes
        // back as the double nearest to nothing but 0.3f, about 0.300000012.
        EXPECT_EQ(rows[1]["t"], static_cast<double>(1e-9f));
        EXPECT_EQ(rows[2]["t"], static_cast<double>(0.3f));
        // Rows 0 and 3 are t = 0 and t = 1, as the rows keep the order of the list.
        for (int end : {0, 3}) {
            EXPECT_EQ(rows[end]["error_px"], 0.0) << algorithm;
            EXPECT_EQ(rows[end]["x"], rows[end]["exact_x"]) << algorithm;
        }
        // The actual error must lie within the running bound, and that within the bound known
        // beforehand. get<double>() throws on null, so both bounds have to be present for these
        // two algorithms.
        for (const nlohmann::json& row : rows) {
            EXPECT_LE(row["error_px"].get<double>(), row["running_bound_px"].get<double>()) << algorithm << row;
            EXPECT_LE(row["running_bound_px"].get<double>(), row["bound_px"].get<double>()) << algorithm << row;
        }
    }
    const LabRun midpoint = RunLab({"samples", "--preset", "loop", "--algorithm", "midpoint", "--t", "0.5"});
    EXPECT_EQ(midpoint.exitCode, 2);
    EXPECT_NE(midpoint.err.find("--t"), std::string::npos) << midpoint.err;
    // One parameter outside the range refuses the whole list, although 0.5 is valid.
    const LabRun outside = RunLab({"samples", "--preset", "loop", "--t", "0.5,1.5"});
    EXPECT_EQ(outside.exitCode, 2);
    EXPECT_NE(outside.err.find("expected parameters 0 to 1"), std::string::npos) << outside.err;
}

// Without --algorithm the subcommand takes NLI, which is why the table's heading names it.
TEST(Samples, TableAndCsv) {
    const LabRun table = RunLab({"samples", "--preset", "line", "--detail", "1"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("NLI at detail 1, 5 curve points"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("running px"), std::string::npos) << table.out;
    const LabRun csv = RunLab({"samples", "--preset", "line", "--detail", "1", "--algorithm", "midpoint", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "t,x,y,exact_x,exact_y,error_px,error_ulp,condition_x,condition_y,bound_px,running_bound_px");
    // Midpoint subdivision at detail 1 is the polygon: its two ends, no bounds.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 3);
    // Four commas before the line break mean that the last four columns, both condition numbers
    // and both bounds, are empty: null is written as nothing in CSV. The header cannot match,
    // since it ends in a name.
    EXPECT_NE(csv.out.find(",,,,\n"), std::string::npos) << csv.out;
}

}  // namespace
