/*
 * Returns a list of mount points held in memory, so that code asking for mounted media gets what
 * was last set, without looking at the system.
 */
#pragma once

#include "platform/removable_media.h"

#include <string>
#include <utility>
#include <vector>

namespace ee::platform {

// Removable media as a test sets them.
class FixedRemovableMedia : public RemovableMedia {
public:
    explicit FixedRemovableMedia(std::vector<std::string> points = {}) : points_(std::move(points)) {}
    std::vector<std::string> mounted() override { return points_; }
    void set(std::vector<std::string> points) { points_ = std::move(points); }

private:
    std::vector<std::string> points_;
};

} // namespace ee::platform
