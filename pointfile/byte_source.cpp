/*
 * Hands out the bytes of an input one at a time, refilling a fixed buffer through the caller's
 * reader. Peek refills only when the buffer is used up; Get builds on Peek and keeps the byte and
 * line counts on which the limits and the line numbers in messages rest. The first read that gives
 * 0 bytes ends the input for good.
 */
#include "pointfile/byte_source.h"

#include <cctype>
#include <cstring>

namespace pointfile {

// The three arguments are kept as references, so the caller's objects must outlive this one.
ByteSource::ByteSource(const ReadBytes& read, const std::string& source, const ReadLimits& limits)
    : read_(read), source_(source), limits_(limits) {
    // Editors on Windows begin a UTF-8 file with a byte-order mark.
    while (end_ < 3 && Fill()) {
    }
    if (end_ >= 3 && std::memcmp(buffer_, "\xEF\xBB\xBF", 3) == 0) begin_ = 3;
}

bool ByteSource::Fill() {
    if (ended_) return false;
    if (begin_ == end_) begin_ = end_ = 0;
    const std::size_t got = read_(buffer_ + end_, sizeof buffer_ - end_);
    if (got == 0) ended_ = true;
    end_ += got;
    return got != 0;
}

int ByteSource::Peek() {
    if (begin_ == end_ && !Fill()) return kEnd;
    return static_cast<unsigned char>(buffer_[begin_]);
}

int ByteSource::Get() {
    const int byte = Peek();
    if (byte == kEnd) return kEnd;
    ++begin_;
    if (++taken_ > limits_.maxInputBytes) {
        Fail(line_, "expected at most " + DescribeSize(limits_.maxInputBytes) + " of input, got more");
    }
    // Nothing past the '\n' is looked at, so a line from a pipe is complete without waiting for
    // the next.
    if (byte == '\n') {
        ++line_;
        lineBytes_ = 0;
        atLineStart_ = true;
        return byte;
    }
    atLineStart_ = false;
    // The CR of a CRLF line end is no byte of the line.
    if (byte == '\r' && Peek() == '\n') return byte;
    if (++lineBytes_ > limits_.maxLineBytes) {
        Fail(line_, "expected a line of at most " + std::to_string(limits_.maxLineBytes) + " bytes, got a longer one");
    }
    if (!std::isspace(byte)) lastVisibleLine_ = line_;
    return byte;
}

bool ByteSource::ReadLine(std::string& line) {
    line.clear();
    if (Peek() == kEnd) return false;
    for (int byte = Get(); byte != kEnd && byte != '\n'; byte = Get()) line += static_cast<char>(byte);
    return true;
}

void ByteSource::Fail(int line, const std::string& what) const {
    throw PointFileError(Quoted(source_, 200) + ":" + std::to_string(line) + ": " + what);
}

}  // namespace pointfile
