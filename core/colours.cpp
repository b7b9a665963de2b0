/*
 * Supplies the sixteen colour names with their values and finds a value's number in the same
 * palette.
 */
#include "core/colours.h"

namespace ee {

namespace {

// The classic 16-colour palette, colour number i at index i (0x00BBGGRR).
constexpr std::array<std::uint32_t, 16> kPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

} // namespace

ColourLists fill_colour_names()
{
    // Names must stay in kPalette's order, since a name and its value share only their index.
    ColourLists c{{"Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Yellow", "White", "Gray", "Lt Blue",
                   "Lt Green", "Lt Cyan", "Lt Red", "Lt Magenta", "Lt Yellow", "Bright White"},
                  kPalette};
    return c;
}

int colour_index(std::uint32_t value)
{
    // Only an exact value matches: 0x0000FF gives 12, 0x0000FE gives -1.
    for (int i = 0; i < 16; ++i)
        if (kPalette[static_cast<std::size_t>(i)] == value)
            return i;
    return -1;
}

} // namespace ee
