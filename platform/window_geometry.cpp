/*
 * Places windows by clamping: a first place is a centring over the available area itself, and both
 * it and centred_over() end in fit_window_place(), which cuts the size before it settles the
 * position.
 */
#include "platform/window_geometry.h"

#include <algorithm>

namespace ee::platform {

namespace {

// Moves [start, start + length) into [lo, lo + room), length being no more than room.
int clamp_start(int start, int length, int lo, int room)
{
    return std::clamp(start, lo, lo + room - length);
}

} // namespace

Box fit_window_place(const Box &place, const Box &available)
{
    Box b;
    b.width = std::clamp(place.width, 1, std::max(available.width, 1));
    b.height = std::clamp(place.height, 1, std::max(available.height, 1));
    // The room is at least b.width, so the clamp's upper bound never drops below its lower: an
    // available width of 0 gives width 1 at available.x.
    b.x = clamp_start(place.x, b.width, available.x, std::max(available.width, b.width));
    b.y = clamp_start(place.y, b.height, available.y, std::max(available.height, b.height));
    return b;
}

Box centred_over(int width, int height, const Box &over, const Box &available)
{
    return fit_window_place(
        {over.x + (over.width - width) / 2, over.y + (over.height - height) / 2, width, height}, available);
}

Box first_window_place(int natural_width, int natural_height, const Box &available)
{
    return centred_over(natural_width, natural_height, available, available);
}

} // namespace ee::platform
