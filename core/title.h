#pragma once

namespace ee {

// The program's title: the main window's caption and the title of its message boxes.
inline constexpr const char *kProgramTitle = "EEVAULT";

} // namespace ee
