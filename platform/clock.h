#pragma once

#include "core/calendar.h"

namespace ee::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() = 0;
};

class SystemClock : public Clock {
public:
    Date today() override { return today_local(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(Date d) : d_(d) {}
    Date today() override { return d_; }
    void set(Date d) { d_ = d; }

private:
    Date d_;
};

} // namespace ee::platform
