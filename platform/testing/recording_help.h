#pragma once

#include "platform/help.h"

#include <vector>

namespace ee::platform {

// A Help double: remembers the topics asked for, in order.
class RecordingHelp : public Help {
public:
    void show(int topic) override { topics.push_back(topic); }
    int last() const { return topics.empty() ? -1 : topics.back(); }

    std::vector<int> topics;
};

} // namespace ee::platform
