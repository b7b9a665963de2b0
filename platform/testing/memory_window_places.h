#pragma once

// A WindowPlaces double that keeps the places in memory for the life of the test.

#include "platform/window_places.h"

#include <map>

namespace ee::platform {

class MemoryWindowPlaces : public WindowPlaces {
public:
    std::optional<std::string> recall(const std::string &window) override
    {
        auto it = places.find(window);
        if (it == places.end())
            return std::nullopt;
        return it->second;
    }
    void remember(const std::string &window, const std::string &state) override { places[window] = state; }

    std::map<std::string, std::string> places;
};

} // namespace ee::platform
