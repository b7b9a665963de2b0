#pragma once

// Where a window goes on its screen, without any widget: the main window's first place, a
// remembered place made to fit a screen that may have changed since, and a child window
// over the window that opened it. Sizes and positions are those of the whole window, its
// frame included, in the screen's logical pixels.

namespace ee::platform {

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

// A window of that size over another: centred on it, then kept on the screen as
// fit_window_place() keeps it, so no part of it is ever off the available area.
Box centred_over(int width, int height, const Box &over, const Box &available);

} // namespace ee::platform
