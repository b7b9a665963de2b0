#pragma once

// Where the main window goes on its screen, without any widget: its first place, and a
// remembered place made to fit a screen that may have changed since. Sizes and positions
// are those of the whole window, its frame included, in the screen's logical pixels.

#include <algorithm>

namespace ee::view {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box &) const = default;
};

// The first place: the natural size, no larger than the screen's available area (the
// screen less its panels), centred in that area.
Box first_window_place(int natural_width, int natural_height, const Box &available);

// A remembered place kept on the screen: no larger than the available area, and moved
// into it where it stands out (a screen that became smaller, a panel that moved).
Box fit_window_place(const Box &place, const Box &available);

} // namespace ee::view
