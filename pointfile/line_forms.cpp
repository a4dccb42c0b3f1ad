/*
 * Reads points from text a line at a time, either as the program's transcript or as plain numbers.
 * ReadLines passes lines to Transcript, which keeps the latest listing, or to Columns, which joins
 * numbers into pairs; in Auto it begins with Columns, changes over at the first line that the
 * program prints, and does not change back. FollowListings uses Transcript alone and reports a
 * listing as soon as its line is read. Both classes put coordinates through Coordinate before
 * storing a point.
 */
#include "pointfile/line_forms.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace pointfile {
namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A number as read, with the line it came from.
struct Number {
    double value;
    std::string text;
    int line;
};

// A coordinate must be finite and within the range of a float.
float Coordinate(const ByteSource& input, const Number& number) {
    // An overflowing token such as 1e999 reads as infinity and stops here, as do inf and nan,
    // which strtod accepts; 1e39 passes and is stopped by the float test below.
    if (!std::isfinite(number.value)) {
        input.Fail(number.line, "expected a finite number, got '" + Quoted(number.text) + "'");
    }
    const float value = static_cast<float>(number.value);
    if (!std::isfinite(value)) {
        input.Fail(number.line, "expected a coordinate within the range of a float (magnitude below 3.4e38), got '" +
                                    Quoted(number.text) + "'");
    }
    return value;
}

[[noreturn]] void TooMany(const ByteSource& input, int line) {
    input.Fail(line, "expected at most " + std::to_string(kMaxCurvePoints) + " points, got more");
}

bool ParseNumber(const std::string& token, double& value) {
    // Without this an empty token would pass, since strtod would stop at its start, which is also
    // its end.
    if (token.empty()) return false;
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size();
}

// The line the program prints on P: "P0: (100,380), P1: (250,90)", blanks
// around it allowed. Display-point lines ("P0: (100,380),", one point each)
// end with a comma and are not one.
class ListingScanner {
public:
    explicit ListingScanner(const std::string& line) : line_(line) {}

    // Reads the line's pairs into `pairs`, past kMaxCurvePoints only counting them.
    bool Scan(std::array<std::array<std::string, 2>, kMaxCurvePoints>& pairs, std::size_t& count) {
        // A false result may leave `pairs` and `count` half written, as the scan stops at the
        // first mismatch; they have a meaning only after true.
        count = 0;
        SkipBlanks();
        if (!Take("P0: (")) return false;
        for (;;) {
            std::string x, y;
            if (!Integer(x) || !Take(",") || !Integer(y) || !Take(")")) return false;
            if (count < kMaxCurvePoints) pairs[count] = {x, y};
            ++count;
            // In "P0: (100,380)," no " P" follows the last comma, so the loop ends in front of it,
            // and the final test finds the comma left over: not a listing.
            if (!Take(", P")) break;
            std::string index;
            if (!Digits(index) || !Take(": (")) return false;
        }
        SkipBlanks();
        return at_ == line_.size();
    }

private:
    void SkipBlanks() {
        while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    }
    bool Take(const char* text) {
        const std::size_t size = std::char_traits<char>::length(text);
        // at_ never passes the end of the line, which compare requires; a text longer than the
        // rest simply differs. at_ moves only on a match.
        if (line_.compare(at_, size, text) != 0) return false;
        at_ += size;
        return true;
    }
    bool Digits(std::string& out) {
        const std::size_t start = at_;
        while (at_ < line_.size() && IsDigit(line_[at_])) ++at_;
        // Appended, not assigned, so that the '-' put there by Integer stays in front.
        out.append(line_, start, at_ - start);
        return at_ > start;
    }
    bool Integer(std::string& out) {
        if (at_ < line_.size() && line_[at_] == '-') {
            out += '-';
            ++at_;
        }
        return Digits(out);
    }

    const std::string& line_;
    std::size_t at_ = 0;
};

// The other lines of the program's transcript: its start-up and shutdown,
// the binomial table's caption, and the display points that D lists.
bool IsProgramLine(const std::string& line) {
    static const char* const kPrefixes[] = {"Setting Up Window...", "Showing Window...", "Math Manager Started...",
                                            "Math_Manager: ", "Display (", "GE: ", "Number of display points: "};
    for (const char* prefix : kPrefixes) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    // "P12: (5,6)" qualifies. For a line without the 'P', `at` begins at the end, so no digits are
    // found and the result is false.
    std::size_t at = line.size() > 1 && line[0] == 'P' ? 1 : line.size();
    const std::size_t digits = at;
    while (at < line.size() && IsDigit(line[at])) ++at;
    return at > digits && line.compare(at, 3, ": (") == 0;
}

[[noreturn]] void NoListing(const ByteSource& input) {
    throw PointFileError(Quoted(input.source(), 200) +
                         ": no control points found; press P in the window to print them (a line such as "
                         "'P0: (100,380), P1: (250,90), P2: (400,380)')");
}

class Transcript {
public:
    explicit Transcript(const ByteSource& input) : input_(input) {}

    // True when the line is the program's listing; the last one counts.
    bool Take(const std::string& line, int lineNumber) {
        std::array<std::array<std::string, 2>, kMaxCurvePoints> pairs;
        std::size_t count = 0;
        if (!ListingScanner(line).Scan(pairs, count)) return false;
        // Scan counts past the array's size without storing, so this must come before the loop
        // that reads pairs[i].
        if (count > kMaxCurvePoints) TooMany(input_, lineNumber);
        // Each listing replaces the one before. A coordinate refused midway leaves the list partly
        // filled, so points() is to be read only after a true result.
        points_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const Number x{std::strtod(pairs[i][0].c_str(), nullptr), pairs[i][0], lineNumber};
            const Number y{std::strtod(pairs[i][1].c_str(), nullptr), pairs[i][1], lineNumber};
            points_.push_back({{Coordinate(input_, x), Coordinate(input_, y)},
                               lineNumber,
                               IsWrittenWhole(x.text, x.value) && IsWrittenWhole(y.text, y.value)});
        }
        found_ = true;
        return true;
    }

    const std::vector<FilePoint>& points() const { return points_; }

    std::vector<FilePoint> Finish() const {
        if (!found_) NoListing(input_);
        return points_;
    }

private:
    const ByteSource& input_;
    std::vector<FilePoint> points_;
    bool found_ = false;
};

bool IsSeparator(char c) { return IsBlank(c) || c == ',' || c == ';'; }

// Numbers separated by blanks, commas or semicolons, taken in pairs; '#'
// starts a comment, and lines of words before the first number ("x,y") are
// a header.
class Columns {
public:
    explicit Columns(const ByteSource& input) : input_(input) {}

    // The line's first token that is not a number, or "" when all were taken.
    std::string Take(const std::string& line, int lineNumber) {
        std::vector<std::string> tokens;
        std::string token;
        for (const char c : line) {
            // A '#' ends the line even inside a token. Runs of separators count as one, so 1,,2
            // holds two numbers.
            if (c == '#') break;
            if (IsSeparator(c)) {
                if (!token.empty()) tokens.push_back(token);
                token.clear();
            } else {
                token += c;
            }
        }
        if (!token.empty()) tokens.push_back(token);
        if (!anyNumber_ && IsHeader(tokens)) return "";
        // All tokens are tested before any is added: ReadLines may go on to try a refused line as
        // a listing, and Columns must not have taken half of it.
        for (const std::string& t : tokens) {
            double value = 0.0;
            if (!ParseNumber(t, value)) return t;
        }
        for (const std::string& t : tokens) {
            double value = 0.0;
            ParseNumber(t, value);
            Add({value, t, lineNumber});
        }
        return "";
    }

    [[noreturn]] void Refuse(const std::string& token, int lineNumber) const {
        input_.Fail(lineNumber, "expected a number, got '" + Quoted(token) + "'");
    }

    std::vector<FilePoint> Finish(int lineCount) const {
        if (pendingX_) {
            // Three numbers leave one point and a waiting x, so the count shown is 2 * 1 + 1 = 3.
            input_.Fail(x_.line, "expected a y after x = " + Quoted(x_.text) + " (an odd count of numbers: " +
                                     std::to_string(2 * points_.size() + 1) + ")");
        }
        if (points_.empty()) input_.Fail(lineCount, "expected points x y, found no numbers");
        return points_;
    }

private:
    static bool IsHeader(const std::vector<std::string>& tokens) {
        double ignored = 0.0;
        for (const std::string& token : tokens) {
            if (ParseNumber(token, ignored)) return false;
            if (!std::isalpha(static_cast<unsigned char>(token[0]))) return false;
        }
        return !tokens.empty();
    }

    // An x waits in x_ across line ends: 1 2 3 on one line and 4 on the next give (1,2) and (3,4),
    // the second with the line of its y.
    void Add(const Number& number) {
        anyNumber_ = true;
        if (!pendingX_) {
            // Tested where a pair opens, so exactly kMaxCurvePoints pairs are accepted and the
            // next x is refused.
            if (points_.size() == kMaxCurvePoints) TooMany(input_, number.line);
            x_ = number;
            pendingX_ = true;
            return;
        }
        pendingX_ = false;
        points_.push_back({{Coordinate(input_, x_), Coordinate(input_, number)},
                           number.line,
                           IsWrittenWhole(x_.text, x_.value) && IsWrittenWhole(number.text, number.value)});
    }

    const ByteSource& input_;
    std::vector<FilePoint> points_;
    Number x_{};
    bool pendingX_ = false;
    bool anyNumber_ = false;
};

}  // namespace

std::size_t FollowListings(ByteSource& input, const ListingHandler& each, const RefusalHandler& refused) {
    Transcript transcript(input);
    std::size_t listings = 0;
    std::string line;
    line.reserve(input.limits().maxLineBytes);
    for (;;) {
        // Taken before ReadLine, which moves the count on to the next line.
        const int lineNumber = input.line();
        if (!input.ReadLine(line)) break;
        bool taken = false;
        // Only the listing's own refusal is caught, so that following goes on with the next line;
        // a limit exceeded in ReadLine, or an exception from `each`, ends it.
        try {
            taken = transcript.Take(line, lineNumber);
        } catch (const PointFileError& error) {
            // A refused listing counts too, so NoListing is thrown only for input without any.
            ++listings;
            refused(error);
            continue;
        }
        if (!taken) continue;
        ++listings;
        each(transcript.points());
    }
    if (listings == 0) NoListing(input);
    return listings;
}

std::vector<FilePoint> ReadLines(ByteSource& input, PointFormat format) {
    Transcript transcript(input);
    Columns columns(input);
    bool isTranscript = format == PointFormat::Listing;
    std::string line;
    line.reserve(input.limits().maxLineBytes);
    for (;;) {
        const int lineNumber = input.line();
        if (!input.ReadLine(line)) break;
        if (!isTranscript && format == PointFormat::Auto && IsProgramLine(line)) isTranscript = true;
        if (isTranscript) {
            transcript.Take(line, lineNumber);
            continue;
        }
        const std::string refused = columns.Take(line, lineNumber);
        if (refused.empty()) continue;
        // IsProgramLine wants the 'P' first, so an indented "  P0: (1,2)" gets as far as Columns,
        // which refuses it at "P0:"; the scanner skips the blanks and takes it.
        if (format == PointFormat::Auto && transcript.Take(line, lineNumber)) {
            isTranscript = true;
            continue;
        }
        columns.Refuse(refused, lineNumber);
    }
    // Pairs that Columns read before the change to a transcript are not returned.
    return isTranscript ? transcript.Finish() : columns.Finish(input.lineCount());
}

}  // namespace pointfile
