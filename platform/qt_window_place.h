#pragma once

// A child window's first place: centred over the window that opens it, inside that
// window's screen (platform/window_geometry.h says how).

class QWidget;

namespace ee::platform {

// Moves window, not shown yet, over its parent's window (the active window when it has no
// parent), made smaller first where the screen's available area is smaller than it.
void place_over_opener(QWidget &window);

} // namespace ee::platform
