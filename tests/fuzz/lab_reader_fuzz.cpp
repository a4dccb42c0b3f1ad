// The control-point readers under arbitrary bytes: for each input form, with
// the usual limits and with limits small enough for the fuzzer's inputs to
// reach, the text either loads as points the program can hold (1 to 20, each
// a finite float pair, on a line of the text) or is refused with one clean
// error line (pointfile::PointFileError: printable ASCII only) that names
// its source; any other exception, or a crash, is a finding.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_finding.h"
#include "pointfile/point_file.h"

namespace {

constexpr char kSource[] = "fuzzed.txt";

bool IsCleanLine(const std::string& line) {
    if (line.empty()) return false;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

void ReadAs(const std::string& text, pointfile::PointFormat format, const pointfile::ReadLimits& limits) {
    std::vector<pointfile::FilePoint> points;
    try {
        points = pointfile::ReadPointText(text, kSource, format, limits);
    } catch (const pointfile::PointFileError& error) {
        const std::string line = error.what();
        if (!IsCleanLine(line) || line.rfind(kSource, 0) != 0)
            Finding("not one clean error line naming the source: \"%s\"", line.c_str());
        return;
    }
    if (points.empty() || points.size() > kMaxCurvePoints) Finding("%zu points loaded", points.size());
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (const pointfile::FilePoint& p : points) {
        if (!std::isfinite(p.point.x) || !std::isfinite(p.point.y))
            Finding("the point (%g, %g) loaded", static_cast<double>(p.point.x), static_cast<double>(p.point.y));
        if (p.line < 1 || p.line > lines) Finding("a point on line %d of %d", p.line, lines);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pointfile::ReadLimits small;
    small.maxLineBytes = 48;
    small.maxInputBytes = 400;
    small.maxJsonDepth = 4;
    for (const pointfile::ReadLimits& limits : {pointfile::ReadLimits{}, small})
        for (const pointfile::PointFormat format : {pointfile::PointFormat::Auto, pointfile::PointFormat::Listing,
                                                    pointfile::PointFormat::Csv, pointfile::PointFormat::Json})
            ReadAs(text, format, limits);
    return 0;
}
