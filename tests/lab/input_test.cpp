// The lab's refusals of bad input and bad options, and the program's own
// listing read back from its standard output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lab/measurement/curve_model.h"
#include "lab/input/input.h"
#include "lab_run.h"
#include "tests/support/program_run.h"

namespace {

// Runs ondrel-lab on bad input and bad options and checks each refusal exactly, then feeds the
// program's own output back into the lab. The parameterised test turns each Refusal into a
// temporary file, an argument list and a standard input, and compares the exit code and both
// streams whole. The round trip scripts clicks and keys, runs the program, parses what it printed
// and recomputes the curves from the parsed points. Point lists are compared byte by byte there,
// with no tolerance.
bool SameBits(const PointList& a, const PointList& b) {
    // The sizes are compared first, so memcmp never reads past the shorter list, and two empty
    // lists are equal without handing it a data() that may be null. Bytes are stricter than ==: 0
    // and -0 count as different here.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Point2)) == 0);
}

// std::to_string prints six decimals, so coordinates that differ only below that look the same in
// this text although SameBits tells them apart.
std::string Describe(const PointList& points) {
    std::string text;
    for (const Point2& p : points) text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return text;
}

// Every refusal of the lab: one line on standard error that begins with
// "ondrel-lab:", names the file and line or the option, and says what was
// expected; exit 2 and nothing on standard output. The reader's own cases are
// in tests/pointfile.
struct Refusal {
    // Serves both as the test's name and as the stem of its temporary file, so it has to be unique
    // among the cases and made of characters GoogleTest accepts in a test name.
    const char* name;
    std::vector<std::string> arguments;  // "FILE" stands for a file holding `file`
    std::string file;
    std::string input;  // standard input
    // Given without the leading "ondrel-lab: " and the final line break, which the test adds to
    // every case.
    std::string error;  // "FILE" stands for the file's path
};

class Refused : public testing::TestWithParam<Refusal> {};

// Replaces only the first "FILE", so an argument or a message can name the path once; text without
// it comes back unchanged. With the path /tmp/a.txt, "FILE:2: expected" becomes "/tmp/a.txt:2:
// expected".
std::string WithPath(std::string text, const std::string& path) {
    const std::size_t at = text.find("FILE");
    return at == std::string::npos ? text : text.replace(at, 4, path);
}

TEST_P(Refused, OneLineAndExitTwo) {
    // Written for every case, even one whose arguments never mention FILE; the file is then simply
    // empty.
    const std::string path = TempFile(std::string(GetParam().name) + ".txt", GetParam().file);
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) arguments.push_back(WithPath(argument, path));
    const LabRun run = RunLab(arguments, GetParam().input);
    EXPECT_EQ(run.exitCode, 2);
    // Equality with the whole stream, not a search in it, is what shows that there is one line
    // only: a second message would fail the case.
    EXPECT_EQ(run.err, "ondrel-lab: " + WithPath(GetParam().error, path) + "\n");
    EXPECT_EQ(run.out, "");
}

// render demands an output name (see OutputMissing), so the render cases about something else pass
// this one to keep a second fault out of the command.
const std::string kSvg = "refused.svg";

// InputAndPreset and InputFormat leave their file empty and still expect the complaint about the
// option, so a fault in the options has to win over one in the points. In LargestFloat,
// 3.4028234e38 is a finite float but lies above 2^127, about 1.7e38; the message shows it with
// nine significant digits, enough to identify any float.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        Refusal{"TwoPoints", {"compare", "FILE"}, "1 2\n3 4\n", "", "FILE:2: expected at least 3 points, got 2"},
        Refusal{"TwoPointsPiped", {"render", "-", "-o", kSvg}, "", "1 2\n3 4\n",
                "standard input:2: expected at least 3 points, got 2"},
        Refusal{"GarbageBytes", {"render", "FILE", "-o", kSvg}, "1 2\n\x89PNG\r\n\x1a\n", "",
                "FILE:2: expected a number, got '\\x89PNG'"},
        // A float the reader takes, but whose curve would overflow (BB-Form
        // gave inf for 24 of its 64 points) and the error map with it.
        Refusal{"LargestFloat", {"render", "FILE", "--error-map", "-o", kSvg}, "0 0\n3.4028234e38 1\n5 5\n", "",
                "FILE:2: expected a coordinate of magnitude at most 2^127 (1.7e38), where the curve's arithmetic "
                "cannot overflow, got 3.40282347e+38"},
        Refusal{"LargestFloatSwept", {"sweep", "FILE", "--svg", kSvg}, "0 0\n5 5\n1 -3.4028234e38\n", "",
                "FILE:3: expected a coordinate of magnitude at most 2^127 (1.7e38), where the curve's arithmetic "
                "cannot overflow, got -3.40282347e+38"},
        Refusal{"LongLine", {"compare", "FILE"}, std::string(28000, ' ') + "1 2\n", "",
                "FILE:1: expected a line of at most 4096 bytes, got a longer one"},
        // The user closed the window without pressing P.
        Refusal{"NoListingPiped", {"compare", "-"}, "",
                "Setting Up Window...\nShowing Window...\n\nMath Manager Started...\n1 \n1 1 \n",
                "standard input: no control points found; press P in the window to print them (a line such as "
                "'P0: (100,380), P1: (250,90), P2: (400,380)')"},
        Refusal{"MissingFile", {"render", "/nonexistent/points.txt", "-o", kSvg}, "", "",
                "/nonexistent/points.txt: expected a readable file: No such file or directory"},
        Refusal{"Directory", {"compare", "/"}, "", "", "/: expected a readable file: Is a directory"},
        Refusal{"NoSubcommand", {}, "", "", "expected a subcommand: compare, advise, samples, render or sweep (ondrel-lab --help tells more)"},
        Refusal{"UnknownSubcommand", {"draw"}, "", "", "unknown subcommand 'draw': expected compare, advise, samples, render or sweep"},
        Refusal{"UnknownPreset", {"compare", "--preset", "n\xc3\xb6pe"}, "", "",
                "--preset: expected line, fold, cusp, loop, cluster, spread, coincident or random, got 'n\\xc3\\xb6pe'"},
        Refusal{"PresetAllInRender", {"render", "--preset", "all", "-o", kSvg}, "", "",
                "--preset: expected line, fold, cusp, loop, cluster, spread, coincident or random, got 'all'"},
        Refusal{"InputAndPreset", {"compare", "FILE", "--preset", "loop"}, "", "", "INPUT: give INPUT or --preset, not both"},
        Refusal{"NoInput", {"compare"}, "", "", "INPUT: no control points: give INPUT (a file or -) or --preset NAME"},
        Refusal{"DetailTrailing", {"compare", "--preset", "loop", "--detail", "3x"}, "", "",
                "--detail: expected a level 1 to 9, a range such as 1-9 or a list such as 2,5,7-9, got '3x'"},
        Refusal{"DetailTwoDashes", {"compare", "--preset", "loop", "--detail", "1-9-2"}, "", "",
                "--detail: expected a level 1 to 9, a range such as 1-9 or a list such as 2,5,7-9, got '1-9-2'"},
        Refusal{"DetailOutside", {"compare", "--preset", "loop", "--detail", "0-3"}, "", "",
                "--detail: expected a level 1 to 9, a range such as 1-9 or a list such as 2,5,7-9, got '0-3'"},
        Refusal{"RenderDetail", {"render", "--preset", "loop", "-o", kSvg, "--detail", "3x"}, "", "",
                "--detail: expected a whole number 1 to 9, got '3x'"},
        Refusal{"ShellsNaN", {"render", "--preset", "loop", "-o", kSvg, "--shells", "nan"}, "", "",
                "--shells: expected a number from 0 to 1, got 'nan'"},
        Refusal{"ShellsOutside", {"render", "--preset", "loop", "-o", kSvg, "--shells", "1.5"}, "", "",
                "--shells: expected a number from 0 to 1, got '1.5'"},
        Refusal{"Format", {"compare", "--preset", "loop", "--format", "xml"}, "", "",
                "--format: expected table, csv or json, got 'xml'"},
        Refusal{"InputFormat", {"compare", "FILE", "--input-format", "yaml"}, "", "",
                "--input-format: expected auto, listing, csv or json, got 'yaml'"},
        Refusal{"Runs", {"sweep", "--preset", "loop", "--runs", "0"}, "", "",
                "--runs: expected a whole number 1 to 100000, got '0'"},
        Refusal{"Seed", {"compare", "--preset", "random", "--seed", "-1"}, "", "",
                "--seed: expected a whole number 0 to 4294967295, got '-1'"},
        Refusal{"OutputName", {"render", "--preset", "loop", "-o", "x.jpg"}, "", "",
                "--output: expected a file name ending in .png or .svg, got 'x.jpg'"},
        Refusal{"OutputMissing", {"render", "--preset", "loop"}, "", "", "--output is required"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The points the program prints on P, read back from its whole standard
// output, are the points it holds, and give the same curve bits.
TEST_F(ProgramTest, ListingRoundTripGivesTheSameCurveBits) {
    // Whole numbers, which a float of this size holds exactly and which come back from decimal
    // text without rounding.
    const PointList clicked{{37, 402}, {210, 61}, {333, 250}, {590, 77}, {612, 455}};
    ClickEach(clicked);
    Keys({'P', 'D'});
    // Separates the clicks and keys from the closing of the window, which is asked for in the pass
    // after them.
    headless::EndPass();
    CloseInNextPass();
    const ProgramRun run = RunProgram();

    // The output is handed over uncut, so the reader has to find the listing among whatever else
    // the program prints.
    const PointList read = lab::ParsePoints(run.output, "ondrel", lab::PointFormat::Auto);
    // Stops here if the points differ, since the curves below would then be computed from
    // different input and their failures would hide the cause.
    ASSERT_TRUE(SameBits(read, clicked)) << Describe(read);
    for (CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
        const auto program = ReferenceModel(clicked, algorithm, 9);
        // The variable can share the namespace's name: before ::, only namespaces, types and
        // templates are looked up, so lab::QuietModel still resolves.
        auto lab = lab::QuietModel(read);
        lab->Recompute(algorithm, 9);
        EXPECT_TRUE(SameBits(lab->displayPoints, program->displayPoints)) << static_cast<int>(algorithm);
    }
}

}  // namespace
