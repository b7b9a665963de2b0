#pragma once

// The sixteen standard colours the options offer for the grids and the labels.

#include <array>
#include <cstdint>
#include <string>

namespace ee {

// The sixteen standard colours, in colour-number order, and their values (0x00BBGGRR).
struct ColourLists {
    std::array<std::string, 16> colour_name;
    std::array<std::uint32_t, 16> colour_value;
};
ColourLists fill_colour_names();
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kLtCyan = 0xFFFF00;
inline constexpr std::uint32_t kLtRed = 0x0000FF;
// Index of a colour value in the standard list, or -1.
int colour_index(std::uint32_t value);

} // namespace ee
