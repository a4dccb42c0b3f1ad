/*
 * Picks the whole factor for showing a window from up to three optional texts. ChooseDesktopScale
 * tries them in a fixed order and stops at the first that parses; a text that fails to parse only
 * passes the choice on. The parsing works on the given strings alone, while
 * DesktopScaleFromEnvironment does the reading of variables.
 */
#include "core/desktop_scale.h"

#include <cmath>
#include <cstdlib>

namespace winlayer {

namespace {

bool IsSet(const std::optional<std::string>& value) { return value.has_value() && !value->empty(); }

// "1" to "4" exactly: no sign, no spaces, no fraction.
std::optional<int> WholeScale(const std::string& text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kLargestDesktopScale) return std::nullopt;
    return text[0] - '0';
}

// Digits with at most one decimal point between or after them ("192", "144.0").
std::optional<int> ScaleOfDpi(const std::string& text) {
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point) point = true;
        else return std::nullopt;
    }
    // Refuses a lone point, which the loop lets through.
    if (!digit) return std::nullopt;
    const double dpi = std::strtod(text.c_str(), nullptr);
    if (!(dpi > 0.0)) return std::nullopt;
    // Rounds down: 144 gives 1.5 and so 1, 192 gives 2.
    const double whole = std::floor(dpi / 96.0);
    if (whole < 1.0) return 1;
    // Compared as a double, before the cast, because a long row of digits can exceed what an int
    // holds.
    if (whole > kLargestDesktopScale) return kLargestDesktopScale;
    return static_cast<int>(whole);
}

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

DesktopScale ChooseDesktopScale(const DesktopScaleSources& sources) {
    DesktopScale chosen;
    if (IsSet(sources.ondrelScale)) {
        if (const std::optional<int> scale = WholeScale(*sources.ondrelScale)) {
            chosen.scale = *scale;
            return chosen;
        }
        // The warning stays in the result even when a later source sets the scale.
        chosen.warning = "ONDREL_SCALE is not 1, 2, 3 or 4; ignored";
    }
    if (IsSet(sources.gdkScale)) {
        if (const std::optional<int> scale = WholeScale(*sources.gdkScale)) {
            chosen.scale = *scale;
            return chosen;
        }
    }
    if (IsSet(sources.xftDpi)) {
        if (const std::optional<int> scale = ScaleOfDpi(*sources.xftDpi)) chosen.scale = *scale;
    }
    return chosen;
}

DesktopScaleSources DesktopScaleFromEnvironment() {
    // The last source is left unset here; a caller that has it must fill it in before
    // ChooseDesktopScale.
    return DesktopScaleSources{Variable("ONDREL_SCALE"), Variable("GDK_SCALE"), std::nullopt};
}

}  // namespace winlayer
