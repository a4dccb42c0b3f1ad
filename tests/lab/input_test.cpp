// Reading control points: every accepted form, every kind of bad input (one
// line naming the source and line, exit code 2), and the program's own
// listing read back from its standard output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lab/curve_model.h"
#include "lab/input.h"
#include "lab_run.h"
#include "tests/support/program_run.h"

namespace {

bool SameBits(const PointList& a, const PointList& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Point2)) == 0);
}

std::string Describe(const PointList& points) {
    std::string text;
    for (const Point2& p : points) text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return text;
}

struct GoodCase {
    const char* name;
    const char* text;
    lab::InputFormat format;
    PointList expected;
};

const PointList kThree{{100, 380}, {250, 90}, {400, 380}};

class GoodInput : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodInput, GivesThePoints) {
    const PointList points = lab::ParsePoints(GetParam().text, "in", GetParam().format);
    EXPECT_TRUE(SameBits(points, GetParam().expected)) << Describe(points);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GoodInput,
    testing::Values(GoodCase{"Listing", "P0: (100,380), P1: (250,90), P2: (400,380)\n", lab::InputFormat::Auto, kThree},
                    // The program's other lines, display listings after the last P line
                    // included, are not control points.
                    GoodCase{"LastListingAmongProgramOutput",
                             "Math Manager Started...\n1 2 1 \nP0: (1,1), P1: (2,2), P2: (3,3)\n"
                             "P0: (100,380), P1: (250,90), P2: (400,380)\nP0: (100,380),\nP1: (120,300),\n"
                             "Number of display points: 2\n",
                             lab::InputFormat::Auto, kThree},
                    GoodCase{"NegativeListing",
                             "P0: (-5,7), P1: (0,-12), P2: (3,3)",
                             lab::InputFormat::Listing,
                             {{-5, 7}, {0, -12}, {3, 3}}},
                    GoodCase{"CsvWithHeader", "x,y\n100,380\n250,90\n400,380\n", lab::InputFormat::Auto, kThree},
                    GoodCase{"WhitespaceAndComments", "# a curve\n100 380\n\t250   90  # apex\n400 380",
                             lab::InputFormat::Csv, kThree},
                    GoodCase{"OneLineOfNumbers", "100 380 250 90 400 380", lab::InputFormat::Auto, kThree},
                    GoodCase{"Fractions",
                             "-1.5e2;0.25\n0.1 1e-3\n3 4\n",
                             lab::InputFormat::Auto,
                             {{-150.0f, 0.25f}, {0.1f, 0.001f}, {3, 4}}},
                    GoodCase{"JsonPairs", "[[100, 380], [250, 90], [400, 380]]", lab::InputFormat::Auto, kThree},
                    GoodCase{"JsonObjectWithOtherKeys",
                             "{\"results\": [{\"points\": [1, 2]}], \"points\": [[100, 380.0], [250, 9e1], [400, 380]],"
                             " \"note\": \"x\"}",
                             lab::InputFormat::Auto, kThree}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string text;
    std::vector<std::string> options;
    std::string error;  // after "<file>:"
};

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(10 * i) + " " + std::to_string(5 * i) + "\n";
    return text;
}

class BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BadInput, OneLineNamingTheLineAndExitTwo) {
    const std::string path = TempFile(std::string(GetParam().name) + ".txt", GetParam().text);
    std::vector<std::string> arguments{"compare", path, "--runs", "1"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const LabRun run = RunLab(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "ondrel-lab: " + path + ":" + GetParam().error + "\n");
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    testing::Values(
        BadCase{"Empty", "", {}, "1: expected points x y, found no numbers"},
        BadCase{"OnlyAHeader", "x y\n\n", {}, "2: expected points x y, found no numbers"},
        BadCase{"NotANumber", "1 2\n3 abc\n", {}, "2: expected a number, got 'abc'"},
        BadCase{"ControlCharacters", "1 2\n3 a\x1b[2J\x07\n", {}, "2: expected a number, got 'a\\x1b[2J\\x07'"},
        BadCase{"OddCount", "1 2\n3 4\n5\n", {}, "3: expected a y after x = 5 (an odd count of numbers: 5)"},
        BadCase{"NaN", "1 2\nnan 4\n5 6\n", {}, "2: expected a finite number, got 'nan'"},
        BadCase{"Infinity", "1 2\n3 4\n5 -inf\n", {}, "3: expected a finite number, got '-inf'"},
        BadCase{"BeyondFloat",
                "1 2\n3e38 4\n5 -3.5e38\n",
                {},
                "3: expected a coordinate within the range of a float (about ±3.4e38), got '-3.5e38'"},
        BadCase{"TwoPoints", "1 2\n3 4\n", {}, "2: expected at least 3 points, got 2"},
        BadCase{"TwentyOnePoints", Lines(21), {}, "21: expected at most 20 points, got 21"},
        BadCase{"NoListing",
                "1 2\n3 4\n5 6\n",
                {"--input-format", "listing"},
                "3: expected a control-point line such as 'P0: (100,380), P1: (250,90), P2: (400,380)' (press P in "
                "the program's window), found none"},
        BadCase{"ProgramOutputWithoutListing",
                "Math Manager Started...\n1 \n1 1 \nP0: (1,2),\n",
                {},
                "4: expected a control-point line such as 'P0: (100,380), P1: (250,90), P2: (400,380)' (press P in "
                "the program's window), found none"},
        BadCase{"ListingOfTwo", "P0: (1,2), P1: (3,4)\n", {}, "1: expected at least 3 points, got 2"},
        BadCase{"JsonSyntax",
                "[[1, 2],\n [3, 4],\n [5 6]]\n",
                {},
                "3: expected JSON: syntax error while parsing array - unexpected number literal; expected ']'"},
        BadCase{"JsonPointOfThree",
                "[[1, 2],\n [3, 4, 5],\n [5, 6]]",
                {},
                "2: expected a point of two numbers [x, y], got 3"},
        BadCase{"JsonString", "{\"points\": [[1, 2],\n[3, \"4\"], [5, 6]]}", {}, "2: expected a number, got \"4\""},
        BadCase{"JsonBeyondFloat",
                "[[1, 2],\n[3, 4],\n\n[1e39, 6]]",
                {},
                "4: expected a coordinate within the range of a float (about ±3.4e38), got '1e39'"},
        BadCase{"JsonNumberOverflow",
                "[[1, 2],\n[3, 4],\n[1e400, 6]]",
                {},
                "3: expected JSON: number overflow parsing '1e400'"},
        BadCase{"JsonWithoutPoints",
                "{\"curve\": [[1, 2], [3, 4], [5, 6]]}",
                {},
                "1: expected [[x, y], …] or {\"points\": [[x, y], …]}"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(BadInput, UnreadableFileAndStandardInputAreNamed) {
    const LabRun missing = RunLab({"render", "/nonexistent/points.txt", "-o", TempPath("x.svg")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "ondrel-lab: /nonexistent/points.txt:1: expected a readable file, cannot open it\n");

    const std::string folder = testing::TempDir();
    const LabRun directory = RunLab({"compare", folder});
    EXPECT_EQ(directory.exitCode, 2);
    EXPECT_EQ(directory.err, "ondrel-lab: " + folder + ":1: expected a readable file, the read failed\n");

    const LabRun piped = RunLab({"compare", "-", "--runs", "1"}, "1 2\n3 4\n");
    EXPECT_EQ(piped.exitCode, 2);
    EXPECT_EQ(piped.err, "ondrel-lab: standard input:2: expected at least 3 points, got 2\n");
}

// The points the program prints on P, read back from its whole standard
// output, are the points it holds, and give the same curve bits.
TEST_F(ProgramTest, ListingRoundTripGivesTheSameCurveBits) {
    const PointList clicked{{37, 402}, {210, 61}, {333, 250}, {590, 77}, {612, 455}};
    ClickEach(clicked);
    Keys({'P', 'D'});
    headless::EndPass();
    CloseInNextPass();
    const ProgramRun run = RunProgram();

    const PointList read = lab::ParsePoints(run.output, "ondrel", lab::InputFormat::Auto);
    ASSERT_TRUE(SameBits(read, clicked)) << Describe(read);
    for (CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
        const auto program = ReferenceModel(clicked, algorithm, 9);
        auto lab = lab::QuietModel(read);
        lab->Recompute(algorithm, 9);
        EXPECT_TRUE(SameBits(lab->displayPoints, program->displayPoints)) << static_cast<int>(algorithm);
    }
}

}  // namespace
