/*
 * Opens an input of control points, recognises its form and has it read, and holds the text
 * helpers that the other readers' messages use. ReadPointFile and ReadPointText wrap their bytes
 * in a reader function and pass it to ReadPointStream, which chooses ReadJson or ReadLines by the
 * format or the first visible byte. FollowPointFile goes straight to FollowListings with a reader
 * that stops at line ends. ByteSource keeps references to the reader, the source name and the
 * limits, so these must stay alive until reading ends.
 */
#include "pointfile/point_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "pointfile/byte_source.h"
#include "pointfile/json_form.h"
#include "pointfile/line_forms.h"

namespace pointfile {
namespace {

// The first visible byte, blanks before it read past.
int FirstVisible(ByteSource& input) {
    while (input.Peek() != ByteSource::kEnd && std::isspace(input.Peek())) input.Get();
    return input.Peek();
}

// The error number comes in as an argument, read at the point of failure, since building the
// message could change errno.
[[noreturn]] void Unreadable(const std::string& source, int error) {
    throw PointFileError(Quoted(source, 200) + ": expected a readable file: " + std::strerror(error));
}

}  // namespace

PointFormat ParsePointFormat(const std::string& name) {
    if (name == "auto") return PointFormat::Auto;
    if (name == "listing") return PointFormat::Listing;
    if (name == "csv") return PointFormat::Csv;
    if (name == "json") return PointFormat::Json;
    throw std::invalid_argument("unknown input format '" + name + "'");
}

std::string SourceName(const std::string& path) { return path == "-" ? "standard input" : path; }

std::string Quoted(const std::string& text, std::size_t maxBytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Reached only when more text follows, so a text of exactly maxBytes gets no dots. The
        // limit counts bytes of the text, not of the result, where a tab, shown as \x09, takes
        // four characters.
        if (i == maxBytes) return shown + "...";
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte >= 0x7F) {
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

PointList Points(const std::vector<FilePoint>& points) {
    PointList list;
    for (const FilePoint& p : points) list.push_back(p.point);
    return list;
}

std::string DescribeSize(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    // 1048576 gives "1 MiB"; 1048577 is no whole multiple and gives "1048577 bytes".
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

std::string DescribeLimits(const ReadLimits& limits) {
    return "lines of at most " + std::to_string(limits.maxLineBytes) + " bytes, at most " +
           DescribeSize(limits.maxInputBytes) + " in all, JSON nested at most " +
           std::to_string(limits.maxJsonDepth) + " deep";
}

// Judges the spelling, as the double may have been rounded: 100.0000000000000000001 reads as 100
// but is not whole. 2.50e1 gives the digits 250 and the scale -2 + 1 = -1; dropping the zero
// leaves 25 and 0, so it is whole, while 2.5 ends with the scale -1.
bool IsWrittenWhole(const std::string& text, double value) {
    std::size_t at = text[0] == '+' || text[0] == '-' ? 1 : 0;
    std::string digits;
    long long scale = 0;  // the value is digits * 10^scale
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            digits += c;
            if (point) --scale;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty()) return std::floor(value) == value;  // not decimal (hexadecimal): as read
    if (at < text.size()) {
        // A hexadecimal such as 0x10 yields the digit 0 and stops at the x, so its value decides.
        if (text[at] != 'e' && text[at] != 'E') return std::floor(value) == value;
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        long long exponent = 0;
        // The exponent stops growing at six digits, so a long one cannot overflow.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            if (exponent < 100000) exponent = exponent * 10 + (text[at] - '0');
        if (at != text.size()) return std::floor(value) == value;
        scale += negative ? -exponent : exponent;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    // A spelling of zero has lost all its digits by now, so 0.000 is whole whatever its scale.
    return digits.find_first_not_of('0') == std::string::npos || scale >= 0;
}

std::vector<FilePoint> ReadPointStream(const ReadBytes& read, const std::string& source, PointFormat format,
                                       const ReadLimits& limits) {
    // The source keeps a buffer of its own: on the heap, off the stack.
    const auto input = std::make_unique<ByteSource>(read, source, limits);
    // FirstVisible takes the leading blanks through Get, so line numbers stay right. It leaves the
    // visible byte in place, and the second call finds it again.
    if (format == PointFormat::Json || (format == PointFormat::Auto && (FirstVisible(*input) == '[' ||
                                                                        FirstVisible(*input) == '{'))) {
        return ReadJson(*input);
    }
    return ReadLines(*input, format);
}

std::vector<FilePoint> ReadPointText(const std::string& text, const std::string& source, PointFormat format,
                                     const ReadLimits& limits) {
    std::size_t at = 0;
    return ReadPointStream(
        [&](char* buffer, std::size_t size) {
            // At the end of the text this is 0, which ByteSource takes as the end of the input.
            const std::size_t count = std::min(size, text.size() - at);
            std::memcpy(buffer, text.data() + at, count);
            at += count;
            return count;
        },
        source, format, limits);
}

namespace {

// `path` opened for reading, or standard input for "-".
class OpenedFile {
public:
    explicit OpenedFile(const std::string& path) : source_(SourceName(path)) {
        // file_ stays stdin and opened_ stays null, so standard input is not closed with this
        // object.
        if (path == "-") return;
        opened_.reset(std::fopen(path.c_str(), "rb"));
        if (!opened_) Unreadable(source_, errno);
        file_ = opened_.get();
    }

    const std::string& source() const { return source_; }

    // As much as there is, up to `size` bytes.
    std::size_t ReadBlock(char* buffer, std::size_t size) { return Checked(std::fread(buffer, 1, size, file_)); }

    // Up to the end of the next line, so that a pipe's line is handed on
    // without waiting for the bytes after it.
    std::size_t ReadToLineEnd(char* buffer, std::size_t size) {
        std::size_t count = 0;
        while (count < size) {
            const int byte = std::getc(file_);
            if (byte == EOF) break;
            buffer[count++] = static_cast<char>(byte);
            if (byte == '\n') break;
        }
        return Checked(count);
    }

private:
    // If an error follows some bytes, these are handed on first; the error flag stays set, so the
    // next read that gets none reports it.
    std::size_t Checked(std::size_t count) const {
        // A directory opens, and its first read fails.
        if (count == 0 && std::ferror(file_)) Unreadable(source_, errno);
        return count;
    }

    std::string source_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened_{nullptr, &std::fclose};
    std::FILE* file_ = stdin;
};

}  // namespace

std::vector<FilePoint> ReadPointFile(const std::string& path, PointFormat format, const ReadLimits& limits) {
    OpenedFile file(path);
    return ReadPointStream([&](char* buffer, std::size_t size) { return file.ReadBlock(buffer, size); }, file.source(),
                           format, limits);
}

std::size_t FollowPointFile(const std::string& path, const ListingHandler& each, const RefusalHandler& refused,
                            std::size_t maxLineBytes) {
    OpenedFile file(path);
    ReadLimits limits;
    limits.maxLineBytes = maxLineBytes;
    // A followed stream may run without end, so only the length of its lines is limited.
    limits.maxInputBytes = std::numeric_limits<std::uint64_t>::max();
    // Named, since ByteSource keeps a reference: a lambda passed in its place would become a
    // temporary ReadBytes, gone before FollowListings reads.
    const ReadBytes read = [&](char* buffer, std::size_t size) { return file.ReadToLineEnd(buffer, size); };
    const auto input = std::make_unique<ByteSource>(read, file.source(), limits);
    return FollowListings(*input, each, refused);
}

}  // namespace pointfile
