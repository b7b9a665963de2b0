#include "main_window/window_fit.h"

namespace ee::view {

namespace {

// Moves [start, start + length) into [lo, lo + room), length being no more than room.
int clamp_start(int start, int length, int lo, int room)
{
    return std::clamp(start, lo, lo + room - length);
}

} // namespace

Box first_window_place(int natural_width, int natural_height, const Box &available)
{
    Box b;
    b.width = std::clamp(natural_width, 1, std::max(available.width, 1));
    b.height = std::clamp(natural_height, 1, std::max(available.height, 1));
    b.x = available.x + (available.width - b.width) / 2;
    b.y = available.y + (available.height - b.height) / 2;
    return b;
}

Box fit_window_place(const Box &place, const Box &available)
{
    Box b;
    b.width = std::clamp(place.width, 1, std::max(available.width, 1));
    b.height = std::clamp(place.height, 1, std::max(available.height, 1));
    b.x = clamp_start(place.x, b.width, available.x, std::max(available.width, b.width));
    b.y = clamp_start(place.y, b.height, available.y, std::max(available.height, b.height));
    return b;
}

BodyArrangement arrange_body(int width, const BodyWidths &w)
{
    constexpr int kWideColumns = 8;
    const int option = std::max(w.year_option, 1);
    auto years = [&](int middle, int least) {
        return std::clamp((middle - w.year_frame) / option, least, 16);
    };
    const int wide_middle = std::max(w.frames, w.year_frame + kWideColumns * option);
    const int spare = width - (w.left + w.spacing + wide_middle + w.spacing + w.right);
    if (spare >= 0) {
        // What is spare goes to the list and the buttons up to the widths they ask for, a
        // third each at most; the rest to the frames.
        BodyArrangement a;
        a.left = w.left + std::clamp(spare / 3, 0, std::max(w.left_hint - w.left, 0));
        a.right = w.right + std::clamp(spare / 3, 0, std::max(w.right_hint - w.right, 0));
        a.year_columns = years(width - a.left - a.right - 2 * w.spacing, kWideColumns);
        return a;
    }
    BodyArrangement a;
    a.narrow = true;
    a.left = std::max(w.left, w.buttons);
    a.year_columns = years(width - a.left - w.spacing, 4);
    return a;
}

} // namespace ee::view
