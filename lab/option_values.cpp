/*
 * Checks and parses option text for CLI11. The validators hand back an empty string to accept a
 * value and a message to refuse it, while the two list parsers throw a ValidationError at the
 * first bad part. Whole numbers pass through ReadWhole, and refusals end with the offending text
 * as Got quotes it.
 */
#include "lab/option_values.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "curves/curve_limits.h"
#include "pointfile/point_file.h"

namespace lab {
namespace {

// Accepts digits with an optional leading minus, so "+5", " 5" and "-" are refused. At most 18
// characters always fit a long long, which means strtoll cannot overflow. `value` is left alone on
// refusal.
bool ReadWhole(const std::string& text, long long& value) {
    if (text.empty() || text.size() > 18) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])) && !(i == 0 && text[i] == '-' && text.size() > 1)) {
            return false;
        }
    }
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

std::string Got(const std::string& text) { return ", got '" + pointfile::Quoted(text) + "'"; }

}  // namespace

CLI::Validator WholeNumber(long long low, long long high) {
    const std::string expected = "expected a whole number " + std::to_string(low) + " to " + std::to_string(high);
    // The lambda captures by copy because the validator runs after this function has returned.
    return CLI::Validator(
        [=](std::string& text) {
            long long value = 0;
            return ReadWhole(text, value) && value >= low && value <= high ? std::string() : expected + Got(text);
        },
        std::to_string(low) + "-" + std::to_string(high));
}

CLI::Validator NumberWithin(double low, double high) {
    const std::string expected = "expected a number from " + CLI::detail::to_string(low) + " to " +
                                 CLI::detail::to_string(high);
    return CLI::Validator(
        [=](std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so "1.5x" ends before the text
            // does and is refused.
            const bool whole = !text.empty() && end == text.c_str() + text.size();
            return whole && std::isfinite(value) && value >= low && value <= high ? std::string() : expected + Got(text);
        },
        "");
}

CLI::Validator OneOf(const std::vector<std::string>& names) {
    std::string list;
    // Three names read "a, b or c"; a single name stands alone.
    for (std::size_t i = 0; i < names.size(); ++i) list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return CLI::Validator(
        [=](std::string& text) {
            for (const std::string& name : names) {
                if (text == name) return std::string();
            }
            return "expected " + list + Got(text);
        },
        "");
}

// Splits at commas, then each part at its first dash: "2,5,7-9" gives 2, 5, 7, 8, 9. Repeated
// levels are kept. An empty part, as after a trailing comma, is refused by ReadWhole.
std::vector<int> ParseDetails(const std::string& text) {
    const auto refuse = [&] {
        return CLI::ValidationError("--detail", "expected a level " + std::to_string(kMinCurveDetail) + " to " +
                                                    std::to_string(kMaxCurveDetail) +
                                                    ", a range such as 1-9 or a list such as 2,5,7-9" + Got(text));
    };
    std::vector<int> details;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = part.find('-');
        long long first = 0;
        long long last = 0;
        // Without a dash, substr up to npos takes the whole part. A part such as "-3" has nothing
        // before its dash and is refused.
        if (!ReadWhole(part.substr(0, dash), first) || first < 0) throw refuse();
        last = first;
        if (dash != std::string::npos && (!ReadWhole(part.substr(dash + 1), last) || last < 0)) throw refuse();
        // Checked before the loop below, so a huge range is refused instead of filling the vector,
        // and the cast to int loses nothing. A descending range such as 9-1 is refused too.
        if (first < kMinCurveDetail || last > kMaxCurveDetail || first > last) throw refuse();
        for (long long d = first; d <= last; ++d) details.push_back(static_cast<int>(d));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return details;
}

std::vector<float> ParseParameters(const std::string& text) {
    std::vector<float> parameters;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        // The range test is negated so that NaN, which fails both comparisons, is refused as well.
        if (part.empty() || end != part.c_str() + part.size() || !(value >= 0.0 && value <= 1.0)) {
            throw CLI::ValidationError("--t", "expected parameters 0 to 1 separated by commas" + Got(text));
        }
        // 0 and 1 are exact as floats, so rounding cannot carry a value out of the range.
        parameters.push_back(static_cast<float>(value));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parameters;
}

}  // namespace lab
