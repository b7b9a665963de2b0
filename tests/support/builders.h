#pragma once

// Builders more than one suite fills its fixtures with. Qt-free; the suites that use it
// link eevault_core for the types.

#include "core/owners.h"

#include <string>
#include <utility>

namespace ee::test {

inline Owner make_owner(std::string name, std::string ssn, std::string address, std::string city,
                        std::string state, std::string zip, std::string kind, std::string second,
                        std::string second_ssn)
{
    Owner o;
    o.name = std::move(name);
    o.ssn = std::move(ssn);
    o.address = std::move(address);
    o.city = std::move(city);
    o.state = std::move(state);
    o.zip = std::move(zip);
    o.second_kind = std::move(kind);
    o.second_name = std::move(second);
    o.second_ssn = std::move(second_ssn);
    return o;
}

} // namespace ee::test
