#pragma once

// Byte strings spelled out by hand, so a test compares the encoders against bytes no
// encoder wrote.

#include "tests/support/temp_dir.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace ee::test {

// Byte builder; every value is spelled out by the caller.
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
    ByteWriter &blanks(int n)
    {
        out.insert(out.end(), static_cast<std::size_t>(n), ' ');
        return *this;
    }
    Bytes out;
};

} // namespace ee::test
