/*
 * Reads control points from a file or standard input in one of three forms: the listing the
 * program prints, columns of numbers, or JSON. ReadPoints loads the whole text, and ParsePoints
 * picks the reader, by content when the format is Auto. The readers return numbers with their text
 * and line, and Checked then applies the limits on count and range and converts to float. Once the
 * text is read, input errors are raised through Fail with source and line. JSON events carry no
 * line, so JsonTokenLines works the lines out beforehand and PointsReader takes one for each
 * event.
 */
#include "lab/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace lab {
namespace {

// A number as read, with the line it came from.
struct Number {
    double value;
    // Kept so that an error can quote the number; the arithmetic uses value.
    std::string text;
    int line;
};

struct RawPoint {
    Number x;
    Number y;
};

// Control characters of the input (an escape sequence, a carriage return)
// that an error quotes are shown as \xNN, so that the error stays one plain
// line on a terminal.
std::string Printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        // As a plain signed char, bytes from 0x80 up would be negative and pass the test below
        // 0x20. Unsigned, the bytes of UTF-8 text go through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            // The two halves of the byte index the digits: an escape character, 0x1B, is shown as
            // \x1b.
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            shown += c;
        }
    }
    return shown;
}

[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
    // The whole message is escaped, the source name included, since that may be a path with odd
    // characters.
    throw InputError(Printable(source + ":" + std::to_string(line) + ": " + what));
}

int LineCount(const std::string& text) {
    int lines = 1;
    // Leaves out the last character, so a final newline starts no new line: "1 2\n" counts 1 and
    // "1 2\n3 4" counts 2. Writing the test as i + 1 keeps it right for empty text, where size() -
    // 1 would wrap.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        lines += text[i] == '\n' ? 1 : 0;
    }
    return lines;
}

bool ParseNumber(const std::string& token, double& value) {
    if (token.empty()) return false;
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    // The whole token must be used up, so "1.5x" is refused. strtod also accepts "inf" and "nan"
    // and turns "1e999" into infinity; those pass here and are stopped in Coordinate.
    return end == token.c_str() + token.size();
}

// A coordinate must be finite and within the range of a float.
float Coordinate(const std::string& source, const Number& number) {
    if (!std::isfinite(number.value)) {
        Fail(source, number.line, "expected a finite number, got '" + number.text + "'");
    }
    const float value = static_cast<float>(number.value);
    // A finite double can still be too large for a float: 1e39 passes the first check and becomes
    // infinite here.
    if (!std::isfinite(value)) {
        Fail(source, number.line,
             "expected a coordinate within the range of a float (about ±3.4e38), got '" + number.text + "'");
    }
    return value;
}

PointList Checked(const std::string& source, const std::vector<RawPoint>& raw, int endLine) {
    // endLine serves this case alone, where there is no number whose line could be named.
    if (raw.empty()) {
        Fail(source, endLine, "expected points x y, found no numbers");
    }
    if (raw.size() > kMaxPoints) {
        // The index is valid because the size is above kMaxPoints; it names the first point too
        // many.
        Fail(source, raw[kMaxPoints].x.line,
             "expected at most " + std::to_string(kMaxPoints) + " points, got " + std::to_string(raw.size()));
    }
    PointList points;
    for (const RawPoint& point : raw) {
        points.push_back({Coordinate(source, point.x), Coordinate(source, point.y)});
    }
    // Checked after the conversion, so a bad coordinate is reported before a shortage of points.
    if (points.size() < kMinPoints) {
        Fail(source, raw.back().y.line,
             "expected at least " + std::to_string(kMinPoints) + " points, got " + std::to_string(points.size()));
    }
    return points;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline yields no extra empty line after a final newline. A carriage return stays at the end
    // of its line, where the readers treat it as white space.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The line that the program's P key prints: "P0: (100,380), P1: (250,90)".
// Display-point lines ("P0: (100,380),", one point each) end with a comma
// and do not match.
const std::regex& ListingLine() {
    // Matches whole numbers only, with P0 first; the numbering of later points is not checked. A
    // single point matches too, as long as no comma follows it.
    static const std::regex line(R"(^\s*P0: \(-?\d+,-?\d+\)(, P\d+: \(-?\d+,-?\d+\))*\s*$)");
    return line;
}

bool HasListing(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (std::regex_match(line, ListingLine())) return true;
    }
    return false;
}

// The program's first line of output: its output without a listing is a
// missing P press, not a malformed table of numbers.
bool IsProgramOutput(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // rfind with position 0 can match only at the start, so it tests for a prefix without
        // searching the rest of the line.
        if (line.rfind("Math Manager Started...", 0) == 0) return true;
    }
    return false;
}

// The last listing of the text: after several presses of P the last one is
// the current curve.
std::vector<RawPoint> ReadListing(const std::string& source, const std::vector<std::string>& lines) {
    // Counts down without going below zero: the test comes before the decrement, so the body sees
    // the last index first and 0 at the end, and no lines means no round.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (!std::regex_match(lines[i], ListingLine())) continue;
        const int lineNumber = static_cast<int>(i) + 1;
        static const std::regex pair(R"(\((-?\d+),(-?\d+)\))");
        std::vector<RawPoint> raw;
        for (std::sregex_iterator it(lines[i].begin(), lines[i].end(), pair), end; it != end; ++it) {
            // strtod needs no check here, since the pattern lets only digits with an optional
            // minus through. The size of the value is judged later in Coordinate.
            raw.push_back({{std::strtod((*it)[1].str().c_str(), nullptr), (*it)[1].str(), lineNumber},
                           {std::strtod((*it)[2].str().c_str(), nullptr), (*it)[2].str(), lineNumber}});
        }
        return raw;
    }
    Fail(source, static_cast<int>(std::max<std::size_t>(lines.size(), 1)),
         "expected a control-point line such as 'P0: (100,380), P1: (250,90), P2: (400,380)' (press P in "
         "the program's window), found none");
}

// The cast is needed because isspace is undefined for negative values other than EOF.
bool IsSeparator(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';'; }

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line) {
        // A token directly before the '#' is still pending here and is stored after the loop, so
        // "380#end" gives "380".
        if (c == '#') break;
        if (IsSeparator(c)) {
            // A run of separators yields no empty tokens: "100, 380" and "100,,380" both give two.
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(token);
    return tokens;
}

bool IsHeader(const std::vector<std::string>& tokens) {
    double ignored = 0.0;
    for (const std::string& token : tokens) {
        // One number or one token not starting with a letter rules a header out. "nan" and "inf"
        // parse as numbers, so they are not taken for header words either.
        if (ParseNumber(token, ignored)) return false;
        if (!std::isalpha(static_cast<unsigned char>(token[0]))) return false;
    }
    // A blank or comment line has no tokens and is no header; ReadColumns gets nothing from it
    // anyway.
    return !tokens.empty();
}

// Numbers separated by blanks, commas or semicolons, taken in pairs; '#'
// starts a comment, and a first line of words ("x,y") is a header.
std::vector<RawPoint> ReadColumns(const std::string& source, const std::vector<std::string>& lines) {
    std::vector<Number> numbers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::vector<std::string> tokens = Tokens(lines[i]);
        // Applies until the first number is read, so a header may follow comments and blank lines.
        // Later words are errors.
        if (numbers.empty() && IsHeader(tokens)) continue;
        for (const std::string& token : tokens) {
            double value = 0.0;
            if (!ParseNumber(token, value)) Fail(source, lineNumber, "expected a number, got '" + token + "'");
            numbers.push_back({value, token, lineNumber});
        }
    }
    if (numbers.size() % 2 != 0) {
        Fail(source, numbers.back().line,
             "expected a y after x = " + numbers.back().text +
                 " (an odd count of numbers: " + std::to_string(numbers.size()) + ")");
    }
    std::vector<RawPoint> raw;
    // Pairs are formed over the whole input, not line by line: "1 2 3" followed by "4" gives (1,2)
    // and (3,4).
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        raw.push_back({numbers[i], numbers[i + 1]});
    }
    return raw;
}

// The line of every JSON token that the parser reports as an event, in
// order: brackets, braces, strings (keys too), numbers and literals.
std::vector<int> JsonTokenLines(const std::string& text) {
    // Must hold one entry for each event PointsReader receives, in the same order. {"points": [[1,
    // 2]]} gives nine: two braces, a key, four brackets and two numbers. Commas and colons cause
    // no event and are left out.
    std::vector<int> lines;
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            lines.push_back(line);
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Steps over the escaped character, so that \" does not end the string.
                if (text[i] == '\\') ++i;
                else if (text[i] == '\n') ++line;
            }
        } else if (c == '[' || c == ']' || c == '{' || c == '}') {
            lines.push_back(line);
        } else if (!std::isspace(static_cast<unsigned char>(c)) && c != ',' && c != ':') {
            lines.push_back(line);
            // Runs to the end of a number or literal, so that "true" or "-12.5" counts as one
            // token. It stops before the delimiter, which the outer loop must see for itself.
            while (i + 1 < text.size() && !IsSeparator(text[i + 1]) && text[i + 1] != ']' && text[i + 1] != '}' &&
                   text[i + 1] != ':') {
                ++i;
            }
        }
    }
    return lines;
}

// Collects [[x, y], …] or {"points": [[x, y], …], …} (other keys are
// skipped), naming the line of anything else.
class PointsReader : public nlohmann::json_sax<nlohmann::json> {
public:
    PointsReader(const std::string& source, const std::string& text)
        : source_(source), text_(text), lines_(JsonTokenLines(text)) {}

    std::vector<RawPoint> points;
    bool foundPoints = false;

    bool null() override { return Scalar("null"); }
    bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
    // Integer events bring no source text; the empty string tells Value to make one.
    bool number_integer(number_integer_t value) override { return Value(static_cast<double>(value), ""); }
    bool number_unsigned(number_unsigned_t value) override { return Value(static_cast<double>(value), ""); }
    bool number_float(number_float_t value, const string_t& raw) override { return Value(value, raw); }
    bool string(string_t& value) override { return Scalar("\"" + value + "\""); }
    bool binary(binary_t&) override { return Scalar("binary data"); }

    bool start_object(std::size_t) override {
        // Taken even when the object is skipped, because each event must use up its line.
        const int line = NextLine();
        if (depth_ == 0) rootIsObject_ = true;
        else if (InPoints()) Fail(source_, line, "expected a point [x, y], got an object");
        else if (InPoint()) Fail(source_, line, "expected a number, got an object");
        Enter();
        return true;
    }
    bool start_array(std::size_t) override {
        const int line = NextLine();
        // The list is either the root array or the value of "points" directly in the root object.
        // A "points" key deeper down, as in {"meta": {"points": []}}, arrives at depth 2 and is
        // skipped.
        if ((depth_ == 0) || (rootIsObject_ && depth_ == 1 && key_ == "points")) {
            // The depth inside the list: 1 for a root array, 2 under the "points" key. A point's
            // own numbers lie one level deeper.
            pointsDepth_ = depth_ + 1;
            foundPoints = true;
        } else if (InPoints()) {
            current_.clear();
        } else if (InPoint()) {
            Fail(source_, line, "expected a number, got an array");
        }
        Enter();
        return true;
    }
    bool end_object() override {
        NextLine();
        Leave();
        return true;
    }
    bool end_array() override {
        const int line = NextLine();
        Leave();
        // depth_ has already dropped, so equality means the array just closed was a point. For
        // [[1, 2]] the inner bracket brings depth_ from 2 to 1, which equals pointsDepth_, and the
        // point is stored.
        if (pointsDepth_ > 0 && depth_ == pointsDepth_) {
            if (current_.size() != 2) {
                Fail(source_, line, "expected a point of two numbers [x, y], got " + std::to_string(current_.size()));
            }
            // current_ holds exactly two numbers here, x and then y.
            points.push_back({current_[0], current_[1]});
        } else if (depth_ + 1 == pointsDepth_) {
            // The list itself has closed. Below zero, InPoints and InPoint are both false, so
            // later keys of the root object are skipped.
            pointsDepth_ = -1;
        }
        return true;
    }
    bool key(string_t& name) override {
        NextLine();
        // Deeper keys are ignored, so a nested object cannot change which root key is current.
        if (depth_ == 1) key_ = name;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        // The parser's message opens with its exception's id and, for syntax
        // errors, the line and column; keep what follows them.
        std::string message = error.what();
        const std::size_t id = message.find("] ");
        if (id != std::string::npos) message = message.substr(id + 2);
        const std::size_t column = message.find("column ");
        if (column != std::string::npos) {
            const std::size_t colon = message.find(": ", column);
            if (colon != std::string::npos) message = message.substr(colon + 2);
        }
        int line = 1;
        // Stops before the last character that position counts, so an error at a newline is
        // reported on the line it ends, not the next.
        for (std::size_t i = 0; i + 1 < position && i < text_.size(); ++i) line += text_[i] == '\n' ? 1 : 0;
        Fail(source_, line, "expected JSON: " + message);
    }

private:
    // Must be called exactly once per event, or every later error names a wrong line. If the
    // entries run out, the last line is used, or 1 when there are none.
    int NextLine() { return index_ < lines_.size() ? lines_[index_++] : (lines_.empty() ? 1 : lines_.back()); }
    bool InPoints() const { return pointsDepth_ > 0 && depth_ == pointsDepth_; }
    bool InPoint() const { return pointsDepth_ > 0 && depth_ == pointsDepth_ + 1; }
    void Enter() { ++depth_; }
    void Leave() { --depth_; }

    bool Scalar(const std::string& what) {
        const int line = NextLine();
        if (InPoints()) Fail(source_, line, "expected a point [x, y], got " + what);
        if (InPoint()) Fail(source_, line, "expected a number, got " + what);
        // Outside the list of points a scalar belongs to a skipped key and is accepted.
        return true;
    }
    bool Value(double value, const std::string& raw) {
        const int line = NextLine();
        if (InPoints()) Fail(source_, line, "expected a point [x, y], got a number");
        if (InPoint()) {
            std::ostringstream text;
            text << value;
            // The text made for an integer has the stream's default precision of six digits. It is
            // meant for messages; the point uses value.
            current_.push_back({value, raw.empty() ? text.str() : raw, line});
        }
        return true;
    }

    // Both texts are held by reference and must outlive the reader.
    const std::string& source_;
    const std::string& text_;
    std::vector<int> lines_;
    std::size_t index_ = 0;
    // The number of arrays and objects open at the moment.
    int depth_ = 0;
    // 0 before the list of points is met, positive inside it, -1 after it has closed.
    int pointsDepth_ = 0;
    bool rootIsObject_ = false;
    std::string key_;
    std::vector<Number> current_;
};

std::vector<RawPoint> ReadJson(const std::string& source, const std::string& text) {
    PointsReader reader(source, text);
    // The result can be ignored because parse_error throws through Fail instead of returning
    // false.
    nlohmann::json::sax_parse(text, &reader);
    // Tells a missing list from an empty one; the empty one is reported by Checked.
    if (!reader.foundPoints) {
        Fail(source, 1, "expected [[x, y], …] or {\"points\": [[x, y], …]}");
    }
    return reader.points;
}

bool LooksLikeJson(const std::string& text) {
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        // The first character that is not white space decides. Blank text is not JSON and ends up
        // in ReadColumns, where Checked reports that no numbers were found.
        return c == '[' || c == '{';
    }
    return false;
}

}  // namespace

InputFormat ParseInputFormat(const std::string& name) {
    if (name == "auto") return InputFormat::Auto;
    if (name == "listing") return InputFormat::Listing;
    if (name == "csv") return InputFormat::Csv;
    if (name == "json") return InputFormat::Json;
    // Names must match exactly, in lower case. An unknown one is a wrong argument, not bad input,
    // hence not an InputError.
    throw std::invalid_argument("unknown input format '" + name + "'");
}

std::string SourceName(const std::string& path) { return path == "-" ? "standard input" : path; }

PointList ParsePoints(const std::string& text, const std::string& source, InputFormat format) {
    const std::vector<std::string> lines = Lines(text);
    if (format == InputFormat::Auto) {
        // The listing is tried first, so program output is recognised even if its text happens to
        // begin with a bracket.
        format = HasListing(lines) || IsProgramOutput(lines) ? InputFormat::Listing
                 : LooksLikeJson(text)                       ? InputFormat::Json
                                                             : InputFormat::Csv;
    }
    switch (format) {
    case InputFormat::Listing: return Checked(source, ReadListing(source, lines), LineCount(text));
    case InputFormat::Json: return Checked(source, ReadJson(source, text), LineCount(text));
    // Auto has been replaced by now, so this case is Csv.
    default: return Checked(source, ReadColumns(source, lines), LineCount(text));
    }
}

PointList ReadPoints(const std::string& path, InputFormat format) {
    const std::string source = SourceName(path);
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) throw InputError(source + ":1: expected readable input, the read failed");
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) throw InputError(source + ":1: expected a readable file, cannot open it");
        // A directory opens but fails its first read, with an exception.
        try {
            text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            // The iterators read from the file's buffer directly, so the stream does not record
            // the exception itself. Setting badbit lets the one check below report it.
            file.setstate(std::ios::badbit);
        }
        if (file.bad()) throw InputError(source + ":1: expected a readable file, the read failed");
    }
    return ParsePoints(text, source, format);
}

}  // namespace lab
