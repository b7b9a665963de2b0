#pragma once

// Where a window was left, its size and position, remembered between runs of the program
// for each window by its name. Kept with the desktop's settings of the user, never in the
// program directory's files.

#include <optional>
#include <string>

namespace ee::platform {

class WindowPlaces {
public:
    virtual ~WindowPlaces() = default;
    // The state remembered for the window, as remember() was given it; nothing the first time.
    virtual std::optional<std::string> recall(const std::string &window) = 0;
    virtual void remember(const std::string &window, const std::string &state) = 0;
};

} // namespace ee::platform
