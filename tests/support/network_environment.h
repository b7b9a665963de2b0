#pragma once

// An environment of the test's own for the HTTP client, so the machine's proxy settings
// play no part in a test: only the variables given are set.

#include "platform/curl_network.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace ee::test {

inline platform::Environment fixed_environment(std::map<std::string, std::string> vars = {})
{
    return [vars = std::move(vars)](const char *name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end())
            return std::nullopt;
        return it->second;
    };
}

} // namespace ee::test
