// The control-point reader: every accepted form, and every kind of bad input
// refused with its one line, as soon as the input cannot be valid.
#include <gtest/gtest.h>

#include <utility>
#include <string>
#include <vector>

#include "pointfile/point_file.h"

namespace {

using pointfile::PointFormat;

// Turns points into standard pairs, which gtest can compare and print with no help from Point2.
// The comparison is exact, float for float, and a missing or extra point fails it too.
std::vector<std::pair<float, float>> Pairs(const PointList& points) {
    std::vector<std::pair<float, float>> pairs;
    for (const Point2& p : points) pairs.emplace_back(p.x, p.y);
    return pairs;
}

std::string PairLines(int count, const char* separator = " ") {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(10 * i) + separator + std::to_string(5 * i) + "\n";
    return text;
}

// Every point goes on a single line: Listing(2) is "P0: (0,7), P1: (1,7)\n". An error in it thus
// names that one line however many points it holds, and a large count makes an overlong line.
// ListingPoints(count) gives the values it should read as.
std::string Listing(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? ", P" : "P") + std::to_string(i) + ": (" + std::to_string(i) + ",7)";
    return text + "\n";
}

// What PairLines(count) must read back as. The products are small whole numbers, which a float
// holds exactly, so exact comparison works.
PointList PairPoints(int count) {
    PointList points;
    for (int i = 0; i < count; ++i) points.push_back({10.0f * static_cast<float>(i), 5.0f * static_cast<float>(i)});
    return points;
}

// What Listing(count) must read back as: x is the index and y stays 7.
PointList ListingPoints(int count) {
    PointList points;
    for (int i = 0; i < count; ++i) points.push_back({static_cast<float>(i), 7.0f});
    return points;
}

// Because this is a plain pointer, the cases wrap it in std::string before adding a literal to it;
// two character pointers cannot be added.
const char* const kBom = "\xEF\xBB\xBF";
// The same three points written in many forms below, so that most forms share one expectation.
const PointList kThree{{100, 380}, {250, 90}, {400, 380}};

// One accepted input. The name becomes the end of the gtest test name, so it must be unique within
// the suite and made of letters, digits or underscores.
struct GoodCase {
    const char* name;
    std::string text;
    PointFormat format;
    PointList expected;
    std::vector<int> lines;  // of the points; empty: not checked
};

class GoodInput : public testing::TestWithParam<GoodCase> {};

// Points are compared first, and a mismatch there does not stop the test, so wrong lines are
// reported as well. Comparing the line vectors also checks that there is one line number for each
// point.
TEST_P(GoodInput, GivesThePointsAndTheirLines) {
    const std::vector<pointfile::FilePoint> read = pointfile::ReadPointText(GetParam().text, "in", GetParam().format);
    EXPECT_EQ(Pairs(pointfile::Points(read)), Pairs(GetParam().expected));
    // Cases whose line numbers add nothing leave the list empty and end here, after their
    // coordinates have been checked.
    if (GetParam().lines.empty()) return;
    std::vector<int> lines;
    for (const pointfile::FilePoint& p : read) lines.push_back(p.line);
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GoodInput,
    testing::Values(
        GoodCase{"Listing", "P0: (100,380), P1: (250,90), P2: (400,380)\n", PointFormat::Auto, kThree, {1, 1, 1}},
        // The program's other lines, display listings after the last P line
        // included, are not control points.
        GoodCase{"LastListingOfATranscript",
                 "Setting Up Window...\nShowing Window...\n\nMath Manager Started...\n"
                 "Math_Manager: Generating Pascal's Triangle with 20 rows...\n1 \n1 1 \n1 2 1 \n"
                 "Display (7 choose 5): 21\nGE: Constructor called\nP0: (1,1), P1: (2,2), P2: (3,3)\n"
                 "P0: (100,380), P1: (250,90), P2: (400,380)\nP0: (100,380),\nP1: (120,300),\n"
                 "Number of display points: 2\nGE: Deconstructor Called\n",
                 PointFormat::Auto, kThree, {12, 12, 12}},
        GoodCase{"ListingAfterNumbers", "1 2\n  P0: (100,380), P1: (250,90), P2: (400,380)  \r\n", PointFormat::Auto,
                 kThree, {2, 2, 2}},
        GoodCase{"NegativeListing", "P0: (-5,7), P1: (0,-12), P2: (3,3)", PointFormat::Listing,
                 {{-5, 7}, {0, -12}, {3, 3}}, {}},
        GoodCase{"TwentyInAListing", Listing(20), PointFormat::Auto, ListingPoints(20), {}},
        GoodCase{"CsvWithHeader", "x,y\n100,380\n250,90\n400,380\n", PointFormat::Auto, kThree, {2, 3, 4}},
        GoodCase{"CsvCrLf", "x;y\r\n100;380\r\n250;90\r\n400;380\r\n", PointFormat::Auto, kThree, {}},
        // The CR of a CRLF is no byte of the line: the longest line is as long as with LF.
        GoodCase{"LongestLineWithCrLf", "100 380" + std::string(4089, ' ') + "\r\n250 90\r\n400 380\r\n",
                 PointFormat::Auto, kThree, {1, 2, 3}},
        GoodCase{"WhitespaceAndComments", "# a curve\n100 380\n\t250   90  # apex\n400 380", PointFormat::Csv, kThree,
                 {2, 3, 4}},
        GoodCase{"OneLineOfNumbers", "100 380 250 90 400 380", PointFormat::Auto, kThree, {}},
        GoodCase{"OnePoint", "3 4\n", PointFormat::Auto, {{3, 4}}, {1}},
        GoodCase{"TwentyPairs", PairLines(20), PointFormat::Auto, PairPoints(20), {}},
        GoodCase{"Fractions", "-1.5e2;0.25\n0.1 1e-3\n3 4\n", PointFormat::Auto,
                 {{-150.0f, 0.25f}, {0.1f, 0.001f}, {3, 4}}, {}},
        GoodCase{"JsonPairs", "[[100, 380],\n [250, 90],\n [400, 380]]", PointFormat::Auto, kThree, {1, 2, 3}},
        GoodCase{"JsonObjectWithOtherKeys",
                 "{\"results\": [{\"points\": [1, [2, {\"a\": [3]}]]}], \"points\": [[100, 380.0], [250, 9e1], "
                 "[400, 380]], \"note\": \"x\"}",
                 PointFormat::Auto, kThree, {}},
        // Editors on Windows begin UTF-8 files with a byte-order mark.
        GoodCase{"BomCsv", std::string(kBom) + "x,y\n100,380\n250,90\n400,380\n", PointFormat::Auto, kThree, {}},
        GoodCase{"BomListing", std::string(kBom) + "P0: (100,380), P1: (250,90), P2: (400,380)\n", PointFormat::Auto,
                 kThree, {}},
        GoodCase{"BomJson", std::string(kBom) + "[[100, 380], [250, 90], [400, 380]]", PointFormat::Auto, kThree, {}},
        GoodCase{"BomJsonChosen", std::string(kBom) + " {\"points\": [[100, 380], [250, 90], [400, 380]]}",
                 PointFormat::Json, kThree, {}}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// One refused input. The error is kept without the source name, and it starts with a colon and a
// line number when a line is to blame, or with a colon and a space when the whole input is, as
// when no listing was found.
struct BadCase {
    const char* name;
    std::string text;
    PointFormat format;
    std::string error;  // after "in"
};

class BadInput : public testing::TestWithParam<BadCase> {};

// The whole message is compared, so any change of wording in the reader has to be made in the
// table as well. Reaching the statement after the call means nothing was thrown, which counts as a
// failure.
TEST_P(BadInput, OneLineNamingTheLine) {
    try {
        pointfile::ReadPointText(GetParam().text, "in", GetParam().format);
        ADD_FAILURE() << "accepted";
    } catch (const pointfile::PointFileError& error) {
        EXPECT_EQ(std::string(error.what()), "in" + GetParam().error);
    }
}

// Longer than the 40 characters an error quotes, so the expected message holds the first 40 and
// then "...". It also serves as text that would be refused for another reason if the reader got as
// far as it.
const std::string kLongToken(60, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    testing::Values(
        BadCase{"Empty", "", PointFormat::Auto, ":1: expected points x y, found no numbers"},
        BadCase{"OnlyABom", kBom, PointFormat::Auto, ":1: expected points x y, found no numbers"},
        BadCase{"OnlyAHeader", "x y\n\n", PointFormat::Auto, ":2: expected points x y, found no numbers"},
        BadCase{"NotANumber", "1 2\n3 abc\n", PointFormat::Auto, ":2: expected a number, got 'abc'"},
        BadCase{"ControlCharacters", "1 2\n3 a\x1b[2J\x07\n", PointFormat::Auto,
                ":2: expected a number, got 'a\\x1b[2J\\x07'"},
        BadCase{"BytesBeyondAscii", "1 2\n3 \xc3\xa9t\xe9\xff\n", PointFormat::Auto,
                ":2: expected a number, got '\\xc3\\xa9t\\xe9\\xff'"},
        BadCase{"LongQuoteCutShort", "1 2\n" + kLongToken + "\n", PointFormat::Auto,
                ":2: expected a number, got '" + kLongToken.substr(0, 40) + "...'"},
        BadCase{"OddCount", "1 2\n3 4\n5\n", PointFormat::Auto,
                ":3: expected a y after x = 5 (an odd count of numbers: 5)"},
        BadCase{"NaN", "1 2\nnan 4\n5 6\n", PointFormat::Auto, ":2: expected a finite number, got 'nan'"},
        BadCase{"Infinity", "1 2\n3 4\n5 -inf\n", PointFormat::Auto, ":3: expected a finite number, got '-inf'"},
        BadCase{"BeyondFloat", "1 2\n3e38 4\n5 -3.5e38\n", PointFormat::Auto,
                ":3: expected a coordinate within the range of a float (magnitude below 3.4e38), got '-3.5e38'"},
        BadCase{"TwentyOnePairs", PairLines(21), PointFormat::Auto, ":21: expected at most 20 points, got more"},
        // Refused at the 21st point: what follows is never read.
        BadCase{"TwentyOnePairsThenAnything", PairLines(21, ",") + "P0: (1,2), P1: (3,4), P2: (5,6)\n" + kLongToken,
                PointFormat::Auto, ":21: expected at most 20 points, got more"},
        BadCase{"TwentyOneInAListing", "Math Manager Started...\n" + Listing(21), PointFormat::Auto,
                ":2: expected at most 20 points, got more"},
        // A line longer than any valid one: 28,000 blanks, a listing of 2,000
        // points. Refused at its 4097th byte.
        BadCase{"LongLineOfBlanks", "1 2\n" + std::string(28000, ' ') + "3 4\n5 6\n", PointFormat::Auto,
                ":2: expected a line of at most 4096 bytes, got a longer one"},
        BadCase{"LongLineWithCrLf", "100 380" + std::string(4090, ' ') + "\r\n250 90\r\n400 380\r\n",
                PointFormat::Auto, ":1: expected a line of at most 4096 bytes, got a longer one"},
        BadCase{"LongListing", Listing(2000), PointFormat::Auto,
                ":1: expected a line of at most 4096 bytes, got a longer one"},
        BadCase{"LongJsonLine", "[[1, 2], [3, 4], [5, 6]" + std::string(5000, ' ') + "]", PointFormat::Auto,
                ":1: expected a line of at most 4096 bytes, got a longer one"},
        BadCase{"NoListing", "1 2\n3 4\n5 6\n", PointFormat::Listing,
                ": no control points found; press P in the window to print them (a line such as "
                "'P0: (100,380), P1: (250,90), P2: (400,380)')"},
        BadCase{"TranscriptWithoutListing", "Setting Up Window...\nMath Manager Started...\n1 \n1 1 \nP0: (1,2),\n",
                PointFormat::Auto,
                ": no control points found; press P in the window to print them (a line such as "
                "'P0: (100,380), P1: (250,90), P2: (400,380)')"},
        BadCase{"JsonSyntax", "[[1, 2],\n [3, 4],\n [5 6]]\n", PointFormat::Auto,
                ":3: expected JSON: syntax error while parsing array - unexpected number literal; expected ']'"},
        BadCase{"JsonPointOfThree", "[[1, 2],\n [3, 4, 5],\n [5, 6]]", PointFormat::Auto,
                ":2: expected a point of two numbers [x, y], got 3"},
        BadCase{"JsonString", "{\"points\": [[1, 2],\n[3, \"4\\u00e9\"], [5, 6]]}", PointFormat::Auto,
                ":2: expected a number, got \"4\\xc3\\xa9\""},
        BadCase{"JsonBeyondFloat", "[[1, 2],\n[3, 4],\n\n[1e39, 6]]", PointFormat::Auto,
                ":4: expected a coordinate within the range of a float (magnitude below 3.4e38), got '1e39'"},
        BadCase{"JsonNumberOverflow", "[[1, 2],\n[3, 4],\n[1e400, 6]]", PointFormat::Auto,
                ":3: expected JSON: number overflow parsing '1e400'"},
        BadCase{"JsonWithoutPoints", "{\"curve\": [[1, 2], [3, 4], [5, 6]]}", PointFormat::Auto,
                ":1: expected [[x, y], ...] or {\"points\": [[x, y], ...]}"},
        BadCase{"JsonNoPoint", "{\"points\": []}", PointFormat::Auto, ":1: expected points [x, y], found none"},
        BadCase{"JsonPointsTwice", "{\"points\": [[1, 2], [3, 4], [5, 6]],\n \"points\": [[7, 8]]}",
                PointFormat::Auto, ":2: expected one key \"points\", got a second"},
        BadCase{"JsonTwentyOnePoints", "[" + std::string("[1, 2],\n") + [] {
                    std::string more;
                    for (int i = 1; i < 21; ++i) more += "[1, 2],\n";
                    return more;
                }() + "[1, 2]]",
                PointFormat::Auto, ":21: expected at most 20 points, got more"},
        // 100,000 deep: refused at the 65th level, without recursion.
        BadCase{"JsonTooDeep", "{\"other\": " + std::string(100000, '['), PointFormat::Auto,
                ":1: expected JSON nested at most 64 deep, got deeper"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// An input that never ends is refused as soon as it cannot be valid, having
// read no more of it than that.
// Whole as written, before the rounding to a double or a float that makes
// 638.99999 and 1.00000001 whole.
TEST(PointFile, WholeNumbersAreWholeAsWritten) {
    // The rows turn on digits against exponent: 6.39e2 shifts both decimals away and is whole,
    // 6.395e2 leaves one, and 63900e-2 loses only zeros. Zero is whole under any exponent. 1e400
    // overflows a double but is whole as text, while 1.0000000000000000001 parses to exactly 1 and
    // only its text shows the fraction. 0x1.8p0 is hexadecimal for 1.5.
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"639", true},         {"-12", true},         {"639.000", true},  {"6.39e2", true},
        {"63900e-2", true},    {"0.0", true},         {"0e-7", true},     {"+1.", true},
        {"1e400", true},       {"0x10", true},        {"638.99999", false}, {"1.00000001", false},
        {"639.5", false},      {"6.395e2", false},    {"639e-1", false},  {"1.0000000000000000001", false},
        {"0x1.8p0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointfile::IsWrittenWhole(c.text, std::strtod(c.text, nullptr)), c.whole) << c.text;
    }
    // The same rule seen through the reader. As floats, 638.99999 becomes 639 and 1.00000001
    // becomes 1, so the flag cannot be worked out from the stored coordinates. One fractional
    // coordinate is enough to clear it for the point, though the y values here are whole.
    const auto points = ReadPointText("638.99999 1\n1.00000001 2\n3 4\n", "t", PointFormat::Auto);
    // An assertion rather than an expectation, because the indexing below would run past the end
    // of a shorter vector.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FALSE(points[0].whole);
    EXPECT_FALSE(points[1].whole);
    EXPECT_TRUE(points[2].whole);
    // JSON numbers follow the same rule: 3.25 clears the flag, and 3.0 keeps it despite its
    // decimal point.
    EXPECT_FALSE(ReadPointText("[[1, 2], [3.25, 4]]", "t", PointFormat::Auto)[1].whole);
    EXPECT_TRUE(ReadPointText("[[1, 2], [3.0, 4]]", "t", PointFormat::Auto)[1].whole);
}

TEST(EndlessInput, IsRefusedWhereItCannotBeValid) {
    const struct {
        std::string repeated;
        std::string error;
        // Bounds the bytes handed to the reader, not those it needed, leaving room for it to fetch
        // a buffer ahead: 64 KiB for the first two rows and 2 MiB for the row that must use up the
        // 1 MiB limit.
        std::uint64_t readAtMost;
    } cases[] = {
        {"1 2\n", "endless:21: expected at most 20 points, got more", 64 << 10},
        {std::string(1, '\0'), "endless:1: expected a line of at most 4096 bytes, got a longer one", 64 << 10},
        {"\n", "endless:1048577: expected at most 1 MiB of input, got more", 1 << 21},
    };
    pointfile::ReadLimits limits;
    // Set here so that the newline row ends after a known count, on which both its message and its
    // bound depend.
    limits.maxInputBytes = 1 << 20;
    for (const auto& c : cases) {
        std::uint64_t given = 0;
        // Fills every buffer completely and so never shows an end of input. The pattern carries on
        // across calls through the running total: after 6 bytes of "1 2\n" the next call starts at
        // index 2, the "2". The total may be raised only after the loop, which uses it as the
        // starting position.
        const auto endless = [&](char* buffer, std::size_t size) {
            for (std::size_t i = 0; i < size; ++i) buffer[i] = c.repeated[(given + i) % c.repeated.size()];
            given += size;
            return size;
        };
        try {
            pointfile::ReadPointStream(endless, "endless", PointFormat::Auto, limits);
            ADD_FAILURE() << "accepted";
        } catch (const pointfile::PointFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
        // Stands after the catch so that the amount read is checked whichever way the call ended.
        EXPECT_LE(given, c.readAtMost);
    }
}

// The reason after the last colon is the system's own text for the error, and no line number
// precedes it since no line was read. The two rows fail differently: the first path does not
// exist, whereas a directory does exist, and on Linux it can be opened for reading and fail only
// at the read. Both must end in the same form of message.
TEST(PointFile, UnreadableFilesGiveTheSystemsReason) {
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"/nonexistent/points.txt", "/nonexistent/points.txt: expected a readable file: No such file or directory"},
        {testing::TempDir(), testing::TempDir() + ": expected a readable file: Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            pointfile::ReadPointFile(c.path, PointFormat::Auto);
            ADD_FAILURE() << c.path << " accepted";
        } catch (const pointfile::PointFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

}  // namespace
