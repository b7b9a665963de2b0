#pragma once

// The check at start-up that the user may turn on ("Look for New Values at Start-up"): asks
// the Treasury's service, on a thread of its own, which period is its newest, and only
// that. It fetches no values and changes nothing; the main window then says when a newer
// period than the table's exists. A failure is kept quiet: the check only ever tells news.

#include "core/calendar.h"
#include "platform/network.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace ee::tables {

// A short question: it must not keep a closing program waiting long.
inline constexpr platform::NetworkLimits kNewerValuesLimits{
    .connect_timeout_ms = 10'000, .total_timeout_ms = 20'000, .max_bytes = 64 * 1024};

class NewerValuesCheck {
public:
    NewerValuesCheck() = default;
    ~NewerValuesCheck(); // stops a question under way and waits for it
    NewerValuesCheck(const NewerValuesCheck &) = delete;
    NewerValuesCheck &operator=(const NewerValuesCheck &) = delete;

    // Asks the service at endpoint (the Treasury's own when empty); `done` is called once, on
    // the check's thread, with the newest period, or nothing when the question failed.
    void start(platform::Network &network, std::string endpoint,
               std::function<void(std::optional<YearMonth> newest)> done);

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

} // namespace ee::tables
