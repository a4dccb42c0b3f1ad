/*
 * Compares a finished run's output with the exact text expected and returns one mismatch as a
 * message, or an empty string. OutputFault cuts the text into lines, matches the start-up and
 * shutdown transcripts at the two ends, then sorts each line in between by trying the matchers in
 * turn. The number of curve points read so far carries over from line to line, so each listing
 * must count up from P0 and close with its own total. The totals are compared with the listings
 * asked for last, once every line has been recognised.
 */
#include "output_grammar.h"

#include "tests/support/transcript.h"
#include "window/window_geometry.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kClientWidth = kClientAreaSize.width;
constexpr int kClientHeight = kClientAreaSize.height;
// The longest curve: the most points subdivided at the finest detail.
constexpr std::size_t kMaxDisplayPoints = (std::size_t{1} << kMaxCurveDetail) * (kMaxCurvePoints - 1) + 1;

// Needs text that is empty or ends in a line break: "a\nb\n" gives "a" and "b", with no empty line
// after them. Without the last break, find gives npos, and npos + 1 wraps to 0, which restarts the
// loop.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Reads "P<index>: (<x>,<y>)" at `at`; advances past it.
bool ReadPoint(const std::string& line, std::size_t& at, long index) {
    const std::string prefix = "P" + std::to_string(index) + ": (";
    if (line.compare(at, prefix.size(), prefix) != 0) return false;
    at += prefix.size();
    int x = 0;
    int y = 0;
    int length = 0;
    // %n is not part of sscanf's return value, and it is reached only once the closing parenthesis
    // has matched, so a length still at 0 means that the parenthesis is missing.
    if (std::sscanf(line.c_str() + at, "%d,%d)%n", &x, &y, &length) != 2 || length == 0) return false;
    // sscanf skips blanks and takes signs that the program never prints.
    const std::string printed = std::to_string(x) + "," + std::to_string(y) + ")";
    if (line.compare(at, printed.size(), printed) != 0) return false;
    at += printed.size();
    // Every point shown lies in the client area: control points by the
    // program's rules, curve points inside their convex hull.
    return x >= 0 && x <= kClientWidth && y >= 0 && y <= kClientHeight;
}

// An empty line passes as a line of no points, because the loop body does not run.
bool IsControlPointLine(const std::string& line) {
    std::size_t at = 0;
    for (long i = 0; at < line.size(); ++i) {
        if (static_cast<std::size_t>(i) >= kMaxCurvePoints) return false;
        if (i > 0) {
            // The separator is read only ahead of a further point, so "P0: (1,2), " fails:
            // ReadPoint then finds no P1 after the blank.
            if (line.compare(at, 2, ", ") != 0) return false;
            at += 2;
        }
        if (!ReadPoint(line, at, i)) return false;
    }
    return true;
}

// The closing comma must be all that is left; it is what tells "P0: (1,2)," from a control-point
// line with one point.
bool IsDisplayPointLine(const std::string& line, long index) {
    std::size_t at = 0;
    return ReadPoint(line, at, index) && line.compare(at, std::string::npos, ",") == 0;
}

bool IsCountLine(const std::string& line, long count) {
    return line == "Number of display points: " + std::to_string(count);
}

std::string At(std::size_t lineNumber, const std::string& what, const std::string& line) {
    return "line " + std::to_string(lineNumber + 1) + ": " + what + ": \"" + line + "\"";
}

}  // namespace

std::string OutputFault(const std::string& output, const AskedListings& asked) {
    // Tested ahead of the split, since Lines relies on the final break.
    if (!output.empty() && output.back() != '\n') return "the output does not end with a line break";
    const std::vector<std::string> lines = Lines(output);
    const std::vector<std::string> startup = Lines(StartupOutput());
    const std::vector<std::string> shutdown = Lines(ShutdownOutput());
    // Keeps the two fixed blocks from sharing lines, and the subtraction for shutdownAt from
    // wrapping below zero.
    if (lines.size() < startup.size() + shutdown.size()) return "the output is too short";
    for (std::size_t i = 0; i < startup.size(); ++i)
        if (lines[i] != startup[i]) return At(i, "not the start-up line \"" + startup[i] + "\"", lines[i]);
    const std::size_t shutdownAt = lines.size() - shutdown.size();
    for (std::size_t i = 0; i < shutdown.size(); ++i)
        if (lines[shutdownAt + i] != shutdown[i])
            return At(shutdownAt + i, "not the shutdown line \"" + shutdown[i] + "\"", lines[shutdownAt + i]);

    // The first pass prints the empty curve before anything else: its listing
    // was asked for before any input came.
    long listed = 0;  // display-point lines of the listing being printed
    bool firstListing = true;
    AskedListings printed{0, 0};
    for (std::size_t i = startup.size(); i < shutdownAt; ++i) {
        const std::string& line = lines[i];
        // listed is both the count so far and the next index wanted: after P0 to P4 it is 5, so
        // only P5 or a count of 5 may follow.
        if (IsDisplayPointLine(line, listed)) {
            if (firstListing) return At(i, "the first pass lists a curve", line);
            if (static_cast<std::size_t>(++listed) > kMaxDisplayPoints)
                return At(i, "more curve points than any curve has", line);
        } else if (IsCountLine(line, listed)) {
            if (listed != 0 && listed < 3) return At(i, "a curve of fewer than 3 points", line);
            ++printed.displayPointListings;
            firstListing = false;
            // The next listing starts again at P0.
            listed = 0;
        } else if (listed == 0 && IsControlPointLine(line)) {
            if (firstListing) return At(i, "a control-point line before the first listing", line);
            ++printed.controlPointLines;
        } else if (line.rfind("Number of display points: ", 0) == 0) {
            return At(i, "a count that differs from the " + std::to_string(listed) + " points listed", line);
        } else {
            return At(i, listed > 0 ? "a line inside a curve listing" : "no known line", line);
        }
    }
    // Points were still waiting for their count when the shutdown lines began.
    if (listed > 0) return "a curve listing without its count";
    if (firstListing) return "the first pass printed no curve listing";
    if (printed.controlPointLines != asked.controlPointLines || printed.displayPointListings != asked.displayPointListings)
        return std::to_string(printed.controlPointLines) + " control-point lines and " +
               std::to_string(printed.displayPointListings) + " display-point listings for " +
               std::to_string(asked.controlPointLines) + " and " + std::to_string(asked.displayPointListings) +
               " asked";
    return "";
}
