// Reads a fuzzer's input as a stream of small decisions. Past the end every
// read gives 0, so any input decodes to something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return next_ >= size_; }

    std::uint8_t Byte() { return next_ < size_ ? data_[next_++] : 0; }

    std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }

    std::uint32_t U32() { return static_cast<std::uint32_t>(U16()) | (static_cast<std::uint32_t>(U16()) << 16); }

    // Any bit pattern: NaNs, infinities and subnormals included.
    float FloatBits() {
        const std::uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    template <typename T, std::size_t N>
    const T& Pick(const T (&table)[N]) {
        return table[Byte() % N];
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};
