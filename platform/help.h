#pragma once

namespace ee::platform {

// The program's own help: topic 0 is the contents, other numbers are the windows' topics.
class Help {
public:
    virtual ~Help() = default;
    virtual void show(int topic) = 0;
};

} // namespace ee::platform
