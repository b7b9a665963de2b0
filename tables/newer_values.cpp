/*
 * Asks for the newest Treasury period on a worker thread, which polls a stop flag that the
 * destructor sets before joining it.
 */
#include "tables/newer_values.h"

#include "tables/treasury_update.h"

#include <utility>

namespace ee::tables {

NewerValuesCheck::~NewerValuesCheck()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void NewerValuesCheck::start(platform::Network &network, std::string endpoint,
                             std::function<void(std::optional<YearMonth> newest)> done)
{
    if (thread_.joinable())
        return; // asked once per run
    if (endpoint.empty())
        endpoint = kTreasuryEndpoint;
    thread_ = std::thread([this, &network, endpoint = std::move(endpoint), done = std::move(done)] {
        auto newest =
            newest_treasury_period(network, endpoint, kNewerValuesLimits, [this] { return !stop_; });
        // An answer that comes after the stop is dropped without calling done.
        if (stop_)
            return;
        // Runs on the worker thread, so done must not touch widgets directly.
        done(newest ? std::optional<YearMonth>(*newest) : std::nullopt);
    });
}

} // namespace ee::tables
