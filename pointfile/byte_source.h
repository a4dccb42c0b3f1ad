// The bytes of a control-point file, taken one at a time from a fixed
// buffer: a leading UTF-8 byte-order mark is read past, lines are counted,
// and the input is refused as soon as a line or the whole exceeds its limit.
#pragma once

#include <string>

#include "pointfile/point_file.h"

namespace pointfile {

class ByteSource {
public:
    static constexpr int kEnd = -1;

    ByteSource(const ReadBytes& read, const std::string& source, const ReadLimits& limits);
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    int Peek();
    int Get();
    // The next line without its '\n'; false at the end of the input.
    bool ReadLine(std::string& line);

    // The line of the next byte, and of the last byte taken that was not white space.
    int line() const { return line_; }
    int lastVisibleLine() const { return lastVisibleLine_; }
    // Lines read, a last one without '\n' included; 1 for an empty input.
    int lineCount() const { return line_ - (atLineStart_ && line_ > 1 ? 1 : 0); }
    const std::string& source() const { return source_; }
    const ReadLimits& limits() const { return limits_; }

    [[noreturn]] void Fail(int line, const std::string& what) const;

private:
    bool Fill();

    const ReadBytes& read_;
    const std::string& source_;
    const ReadLimits& limits_;
    char buffer_[1 << 16];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t taken_ = 0;
    std::size_t lineBytes_ = 0;
    int line_ = 1;
    int lastVisibleLine_ = 1;
    bool atLineStart_ = true;
    bool ended_ = false;
};

}  // namespace pointfile
