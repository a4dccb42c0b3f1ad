// Writes the images of icon group 103 as the PNG files of the desktop's icon
// theme: <dir>/<size>x<size>/apps/<name>.png, pixel for pixel, so that the
// menu entry shows what the window shows. Run by the build.
#include "resources/icon_images.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Shifts of 24, 16, 8 and 0 put the highest byte first whatever the machine's own byte order:
// 0x01020304 is appended as 01 02 03 04. The counter is signed so that it can pass below zero and
// end the loop.
void AppendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The CRC that PNG chunks carry, taken a byte at a time. Entry n of the table is what eight
// single-bit steps make of the byte n, so one lookup replaces those steps. The register starts as
// all ones and is inverted at the end; both are part of the checksum's definition, and empty data
// gives 0.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why typeAt is noted only after the length has been written.
// `type` holds five characters with its terminator, and just the first four go out.
void AppendChunk(Bytes& png, const char type[5], const Bytes& data) {
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBigEndian(png, Crc32(png.data() + typeAt, png.size() - typeAt));
}

// A zlib stream of stored (uncompressed) blocks: the icons are a few
// kilobytes, and the format needs no compressor to be exact.
Bytes StoredZlib(const Bytes& raw) {
    // The two-byte zlib header; read as one big-endian number it must be a multiple of 31, and
    // 0x7801 = 30721 = 31 · 991.
    Bytes out{0x78, 0x01};
    // A stored block gives its length in 16 bits, so longer data is split: 70000 bytes become a
    // block of 65535 and a final one of 4465.
    constexpr std::size_t kMaxBlock = 65535;
    std::size_t at = 0;
    // The body runs at least once, so that empty input still yields the final block a stream must
    // end with.
    do {
        const std::size_t length = std::min(kMaxBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement, which a reader compares with
        // it.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // The Adler-32 checksum of the uncompressed bytes: `a` is one plus their sum, `b` the sum of
    // the successive values of `a`, both modulo 65521. A single byte 1 gives a = 2 and b = 2,
    // stored as 00 02 00 02. Unlike the block lengths, it is written high byte first.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    AppendBigEndian(out, (b << 16) | a);
    return out;
}

// 8-bit RGBA, not interlaced; each row starts with filter type 0.
Bytes EncodePng(const winlayer::IconResourceImage& image) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
    // Bit depth 8, colour type 6, then zeros for the compression, filter and interlace methods;
    // with the two sizes they make up the 13 bytes of IHDR.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    AppendChunk(png, "IHDR", header);

    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = image.argb[y * image.width + x];
            // Alpha moves from the top byte to the end: 0x80FF0000, a half-transparent red,
            // becomes FF 00 00 80.
            raw.insert(raw.end(), {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                   static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
        }
    }
    AppendChunk(png, "IDAT", StoredZlib(raw));
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s THEME-DIR ICON-NAME\n", argv[0]);
        return 2;
    }
    for (const winlayer::IconResourceImage& image : kIconImages) {
        const std::filesystem::path dir = std::filesystem::path(argv[1]) /
                                          (std::to_string(image.width) + "x" + std::to_string(image.height)) / "apps";
        std::filesystem::create_directories(dir);
        const std::filesystem::path path = dir / (std::string(argv[2]) + ".png");
        const Bytes png = EncodePng(image);
        // Binary mode keeps the stream from translating the newline bytes in the data, which would
        // spoil the PNG on Windows.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
        // Tested after close, since buffered bytes may fail to reach the disk only then. The first
        // failure ends the run with 1, and images already written stay in place.
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
