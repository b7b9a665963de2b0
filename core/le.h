#pragma once

// Little-endian field access for the program's binary files. Every reader and
// writer goes through these, so byte order is decided in one place.

#include <bit>
#include <cstdint>
#include <cstring>

namespace ee::le {

inline std::int16_t get_i16(const std::uint8_t *p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

inline std::uint32_t get_u32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline float get_f32(const std::uint8_t *p)
{
    return std::bit_cast<float>(get_u32(p));
}

inline void put_i16(std::uint8_t *p, std::int16_t v)
{
    auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

inline void put_u32(std::uint8_t *p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline void put_f32(std::uint8_t *p, float v)
{
    put_u32(p, std::bit_cast<std::uint32_t>(v));
}

} // namespace ee::le
