/*
 * Turns JSON text into control points without building a document: the parser pulls bytes from the
 * ByteSource through ByteIterator and calls PointsReader's handlers for what it meets. The
 * handlers track the nesting depth and the depth of the points array, and from these two decide
 * whether a value is a point, a coordinate or something to ignore. A handler returns true or
 * throws through Fail, so a wrong value stops the parse where it stands. ReadJson then checks that
 * points were found.
 */
#include "pointfile/json_form.h"

#include <cmath>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace pointfile {
namespace {

// The parser takes its bytes through an input iterator; every copy reads
// the one source.
class ByteIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    explicit ByteIterator(ByteSource* input = nullptr) : input_(input) {}
    char operator*() const { return static_cast<char>(input_->Peek()); }
    ByteIterator& operator++() {
        input_->Get();
        return *this;
    }
    // Two iterators are equal when both or neither are at the end, which serves the test against
    // the end iterator, the one with a null input.
    bool operator==(const ByteIterator& other) const { return AtEnd() == other.AtEnd(); }
    bool operator!=(const ByteIterator& other) const { return !(*this == other); }

private:
    bool AtEnd() const { return input_ == nullptr || input_->Peek() == ByteSource::kEnd; }
    ByteSource* input_;
};

// The line of an event is that of the last visible byte the parser took: a
// number ends with one byte of look-ahead, which is a blank or punctuation
// of the same line.
class PointsReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit PointsReader(ByteSource& input) : input_(input) {}

    std::vector<FilePoint> points;
    bool foundPoints = false;

    bool null() override { return Scalar("null"); }
    bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return Value(static_cast<double>(value), ""); }
    bool number_unsigned(number_unsigned_t value) override { return Value(static_cast<double>(value), ""); }
    bool number_float(number_float_t value, const string_t& raw) override { return Value(value, raw); }
    bool string(string_t& value) override { return Scalar("\"" + Quoted(value) + "\""); }
    bool binary(binary_t&) override { return Scalar("binary data"); }

    bool start_object(std::size_t) override {
        if (depth_ == 0) rootIsObject_ = true;
        else if (InPoints()) Fail("expected a point [x, y], got an object");
        else if (InPoint()) Fail("expected a number, got an object");
        Enter();
        return true;
    }
    bool start_array(std::size_t) override {
        // For [[1,2]] the outer array opens at depth 0 and sets pointsDepth_ to 1, the inner one
        // opens at depth 1 and is a point, and its numbers arrive at depth 2. Under the root key
        // "points" the list has depth 2 and the numbers depth 3.
        if (depth_ == 0 || (rootIsObject_ && depth_ == 1 && key_ == "points")) {
            pointsDepth_ = depth_ + 1;
            foundPoints = true;
        } else if (InPoints()) {
            if (points.size() == kMaxCurvePoints) Fail("expected at most " + std::to_string(kMaxCurvePoints) + " points, got more");
            count_ = 0;
        } else if (InPoint()) {
            Fail("expected a number, got an array");
        }
        Enter();
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        if (pointsDepth_ > 0 && depth_ == pointsDepth_) {
            // Numbers past the second were counted but not stored, so the message gives the real
            // count: [1,2,3] is refused with 3.
            if (count_ != 2) Fail("expected a point of two numbers [x, y], got " + std::to_string(count_));
            points.push_back({{Coordinate(x_), Coordinate(y_)},
                              y_.line,
                              IsWrittenWhole(x_.text, x_.value) && IsWrittenWhole(y_.text, y_.value)});
        } else if (depth_ + 1 == pointsDepth_) {
            // A negative value matches no depth, so whatever follows under other keys is ignored.
            pointsDepth_ = -1;
        }
        return true;
    }
    bool key(string_t& name) override {
        // Only the root object's own keys count; a "points" key nested deeper neither starts the
        // list nor clashes as a second one.
        if (depth_ == 1) {
            key_ = name;
            if (rootIsObject_ && name == "points" && foundPoints) Fail("expected one key \"points\", got a second");
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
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
        Fail("expected JSON: " + Quoted(message, 200));
    }

private:
    // The range check waits for the point's closing bracket, which may be on a later line, so each
    // number keeps its text and line for the message.
    struct Number {
        double value;
        std::string text;
        int line;
    };

    [[noreturn]] void Fail(const std::string& what) const { input_.Fail(input_.lastVisibleLine(), what); }
    bool InPoints() const { return pointsDepth_ > 0 && depth_ == pointsDepth_; }
    bool InPoint() const { return pointsDepth_ > 0 && depth_ == pointsDepth_ + 1; }
    void Enter() {
        if (++depth_ > input_.limits().maxJsonDepth) {
            Fail("expected JSON nested at most " + std::to_string(input_.limits().maxJsonDepth) + " deep, got deeper");
        }
    }

    float Coordinate(const Number& number) const {
        const float value = static_cast<float>(number.value);
        if (!std::isfinite(value)) {
            input_.Fail(number.line, "expected a coordinate within the range of a float (magnitude below 3.4e38), got '" +
                                         Quoted(number.text) + "'");
        }
        return value;
    }

    bool Scalar(const std::string& what) {
        if (InPoints()) Fail("expected a point [x, y], got " + what);
        if (InPoint()) Fail("expected a number, got " + what);
        return true;
    }
    bool Value(double value, const std::string& raw) {
        if (InPoints()) Fail("expected a point [x, y], got a number");
        if (InPoint()) {
            // Integers come without their spelling, so one is made. Six digits may round it,
            // 1234567 giving 1.23457e+06, yet IsWrittenWhole still finds a whole number: five
            // decimals against an exponent of 6.
            std::ostringstream text;
            text << value;
            const Number number{value, raw.empty() ? text.str() : raw, input_.lastVisibleLine()};
            if (count_ == 0) x_ = number;
            else if (count_ == 1) y_ = number;
            ++count_;
        }
        return true;
    }

    ByteSource& input_;
    int depth_ = 0;
    // 0 until the array of points opens, its depth while it is open, -1 once it has closed.
    int pointsDepth_ = 0;
    bool rootIsObject_ = false;
    std::string key_;
    std::size_t count_ = 0;
    Number x_{};
    Number y_{};
};

}  // namespace

std::vector<FilePoint> ReadJson(ByteSource& input) {
    PointsReader reader(input);
    // The result needs no test: the handlers return true, and parse_error throws.
    nlohmann::json::sax_parse(ByteIterator(&input), ByteIterator(), &reader);
    // Reached by JSON that never opened the list, such as 5 or {"points": 3}; an empty list passes
    // here and is refused by the check after it.
    if (!reader.foundPoints) input.Fail(1, "expected [[x, y], ...] or {\"points\": [[x, y], ...]}");
    if (reader.points.empty()) input.Fail(input.lastVisibleLine(), "expected points [x, y], found none");
    return reader.points;
}

}  // namespace pointfile
