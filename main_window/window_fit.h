#pragma once

// How the main window lays out its body, without any widget: the arrangement of its
// controls for a width. Where the window goes on its screen is platform/window_geometry.h.

#include <algorithm>

namespace ee::view {

// The widths the parts of the main window's body need, in pixels.
struct BodyWidths {
    int left = 0;        // the serial box, the list and the view option at their narrowest
    int left_hint = 0;   // ... at the width they ask for
    int right = 0;       // the widest of the buttons, the owner and the sell data, at its narrowest
    int right_hint = 0;  // ... at the width it asks for
    int buttons = 0;     // the six buttons, two to a row
    int frames = 0;      // the denomination and issue month frames side by side
    int year_option = 0; // one issue year option with the space after it
    int year_frame = 0;  // the year frame's own margins
    int spacing = 0;     // between two columns
};

struct BodyArrangement {
    bool narrow = false; // two columns: the buttons under the list, the sell data two entries a row
    int left = 0;        // the width of the list's column
    int right = 0;       // the width of the buttons' column (none when narrow)
    int year_columns = 8;
    bool operator==(const BodyArrangement &) const = default;
};

// How a body of that width is laid out. Three columns (the list, the frames, the buttons
// with the owner and the sell data) where they fit with at least eight years to a row, the
// list and the buttons at most as wide as they ask, and the frames taking the rest; else
// two, the buttons under the list. Either way the years take as many to a row as the frames'
// column holds (4 to 16), so they wrap rather than widen the window.
BodyArrangement arrange_body(int width, const BodyWidths &w);

} // namespace ee::view
