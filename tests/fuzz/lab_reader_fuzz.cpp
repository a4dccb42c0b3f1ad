// The lab's readers under arbitrary bytes: for each input form, the text
// either loads as points the program can hold (3 to 20, each a finite float
// pair) or is refused with one clean error line (lab::InputError: no control
// characters) that names its source; any other exception, or a crash, is a
// finding.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_finding.h"
#include "lab/input.h"

namespace {

constexpr char kSource[] = "fuzzed.txt";

bool IsCleanLine(const std::string& line) {
    if (line.empty()) return false;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

void ReadAs(const std::string& text, lab::InputFormat format) {
    PointList points;
    try {
        points = lab::ParsePoints(text, kSource, format);
    } catch (const lab::InputError& error) {
        const std::string line = error.what();
        if (!IsCleanLine(line) || line.rfind(kSource, 0) != 0)
            Finding("not one clean error line naming the source: \"%s\"", line.c_str());
        return;
    }
    if (points.size() < lab::kMinPoints || points.size() > lab::kMaxPoints) Finding("%zu points loaded", points.size());
    for (const Point2& point : points)
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            Finding("the point (%g, %g) loaded", static_cast<double>(point.x), static_cast<double>(point.y));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const lab::InputFormat format :
         {lab::InputFormat::Auto, lab::InputFormat::Listing, lab::InputFormat::Csv, lab::InputFormat::Json})
        ReadAs(text, format);
    return 0;
}
