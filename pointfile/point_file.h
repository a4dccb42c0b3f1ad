// Control-point files: the program's own transcript (the line that P prints,
// the last one counts), CSV or x y lines, or JSON. Read as a stream in
// bounded memory and with a constant stack, refused as soon as the input
// cannot be valid, with one line that names the source, the line and what
// was expected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "curves/curve_limits.h"
#include "curves/point.h"

namespace pointfile {

enum class PointFormat { Auto, Listing, Csv, Json };

// What no valid input exceeds: the program holds kMaxCurvePoints, prints
// lines far shorter than a line's limit, and writes JSON three levels deep.
struct ReadLimits {
    std::size_t maxLineBytes = 4096;
    std::uint64_t maxInputBytes = std::uint64_t{64} << 20;
    int maxJsonDepth = 64;
};

// Bad input: what() is one line of printable ASCII, "<source>:<line>: <what
// was expected>", or "<source>: <what>" where no line is meant.
class PointFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A point as read, with the line it stands on.
struct FilePoint {
    Point2 point;
    int line;
    bool whole = false;  // both coordinates whole numbers as written, before any rounding
};

// Whether a number as written (`value` as it was read) is a whole number
// before any rounding: "639", "6.39e2" and "639.000" are, "638.99999" and
// "1.00000001" are not, though both round to whole floats.
bool IsWrittenWhole(const std::string& text, double value);

// "listing", "csv" (CSV or whitespace-separated), "json" or "auto"; throws
// std::invalid_argument for any other name.
PointFormat ParsePointFormat(const std::string& name);

// Fills `buffer` with up to `size` bytes and returns how many; 0 at the end.
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

// 1 to kMaxCurvePoints points of the bytes `read` gives; `source` names them in
// errors. Auto takes JSON when the text opens with [ or {, the program's
// transcript when a line is one the program prints, x y lines otherwise.
std::vector<FilePoint> ReadPointStream(const ReadBytes& read, const std::string& source, PointFormat format,
                                       const ReadLimits& limits = {});

std::vector<FilePoint> ReadPointText(const std::string& text, const std::string& source, PointFormat format,
                                     const ReadLimits& limits = {});

// The file at `path`, or standard input for "-".
std::vector<FilePoint> ReadPointFile(const std::string& path, PointFormat format, const ReadLimits& limits = {});

// Every P listing of the program's transcript as it arrives: `each` gets a
// listing's points once its line has been read, and nothing waits for more
// input first; `refused` gets the error of a listing that cannot be valid
// (past kMaxCurvePoints, a coordinate beyond a float), and reading goes on.
// Other lines are read past. A session's output has no end known in
// advance, so only a line's length is limited. Returns the number of
// listings; throws PointFileError when there was none, for a line past its
// limit, and for a file that cannot be read.
using ListingHandler = std::function<void(const std::vector<FilePoint>& points)>;
using RefusalHandler = std::function<void(const PointFileError& error)>;
std::size_t FollowPointFile(const std::string& path, const ListingHandler& each, const RefusalHandler& refused,
                            std::size_t maxLineBytes = ReadLimits{}.maxLineBytes);

// The name errors give a path: "standard input" for "-".
std::string SourceName(const std::string& path);

// `text` as it may stand in a one-line message: every byte outside printable
// ASCII as \xNN, and cut short (with "...") past `maxBytes`.
std::string Quoted(const std::string& text, std::size_t maxBytes = 40);

PointList Points(const std::vector<FilePoint>& points);

// "64 MiB", or "300 bytes" for a size that is not a whole number of MiB.
std::string DescribeSize(std::uint64_t bytes);

// The limits as a sentence for --help and refusals: "lines of at most 4096
// bytes, at most 64 MiB, JSON nested at most 64 deep".
std::string DescribeLimits(const ReadLimits& limits = {});

}  // namespace pointfile
