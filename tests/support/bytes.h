#pragma once

// Byte strings spelled out by hand, so a test compares the encoders against bytes no
// encoder wrote. Integers and reals go in little-endian, as every file of the program
// holds them; the builder does its own shifting rather than call the program's helpers.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace ee::test {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    ByteWriter &raw(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            out.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    ByteWriter &text(std::string_view s)
    {
        out.insert(out.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter &blanks(int n) { return fill(n, ' '); }
    ByteWriter &fill(int n, std::uint8_t b)
    {
        out.insert(out.end(), static_cast<std::size_t>(n), b);
        return *this;
    }
    ByteWriter &bytes(const Bytes &b)
    {
        out.insert(out.end(), b.begin(), b.end());
        return *this;
    }
    // 16-bit signed, low byte first.
    ByteWriter &i16(int v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        return raw({u & 0xFF, u >> 8});
    }
    // 32-bit, low byte first.
    ByteWriter &u32(std::uint32_t v)
    {
        return raw({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                    static_cast<int>((v >> 16) & 0xFF), static_cast<int>(v >> 24)});
    }
    ByteWriter &i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    // A 32-bit IEEE single, low byte first.
    ByteWriter &f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }

    Bytes out;
};

// The bytes one after another.
inline Bytes concat(std::initializer_list<Bytes> parts)
{
    ByteWriter w;
    for (const Bytes &p : parts)
        w.bytes(p);
    return w.out;
}

} // namespace ee::test
