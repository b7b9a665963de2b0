#pragma once

// A Network double: answers each request from what the test scripted for its address, and
// records every address asked for. An address with no script fails as a network failure
// ("no scripted answer for ...") and is listed in unexpected(), so the test fails on it.
// Requests may come from another thread (the window's update runs in one), so every member
// is guarded by a lock.

#include "platform/network.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ee::platform {

class ScriptedNetwork : public Network {
public:
    using Handler = std::function<NetworkReply(const std::string &url, const KeepGoing &keep_going)>;

    // Requests whose address starts with prefix run handler (the longest prefix wins).
    void on_get(const std::string &prefix, Handler handler)
    {
        std::lock_guard lock(mutex_);
        handlers_[prefix] = std::move(handler);
    }
    // Answers requests whose address starts with prefix with this status and body.
    void answer(const std::string &prefix, int status, std::string body)
    {
        on_get(prefix, [status, body = std::move(body)](const std::string &, const KeepGoing &) {
            NetworkReply r;
            r.outcome = NetworkReply::Outcome::Answered;
            r.status = status;
            r.body = body;
            return r;
        });
    }
    // Fails requests whose address starts with prefix with this error.
    void fail(const std::string &prefix, std::string error)
    {
        on_get(prefix, [error = std::move(error)](const std::string &, const KeepGoing &) {
            NetworkReply r;
            r.error = error;
            return r;
        });
    }

    // Forgets every script and request.
    void reset()
    {
        std::lock_guard lock(mutex_);
        handlers_.clear();
        requested_.clear();
        unexpected_.clear();
    }

    std::vector<std::string> requested() const
    {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    std::vector<std::string> unexpected() const
    {
        std::lock_guard lock(mutex_);
        return unexpected_;
    }

    NetworkReply get(const std::string &url, const NetworkLimits &, const KeepGoing &keep_going) override
    {
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            requested_.push_back(url);
            std::size_t best = 0;
            for (const auto &[prefix, h] : handlers_)
                if (url.rfind(prefix, 0) == 0 && prefix.size() >= best) {
                    best = prefix.size();
                    handler = h;
                }
            if (!handler) {
                unexpected_.push_back(url);
                NetworkReply r;
                r.error = "no scripted answer for " + url;
                return r;
            }
        }
        return handler(url, keep_going);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::vector<std::string> requested_;
    std::vector<std::string> unexpected_;
};

} // namespace ee::platform
