#include "main_window/window_fit.h"

namespace ee::view {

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
