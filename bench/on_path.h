#pragma once

// Finding a program the benchmark starts beside EeVault (Xvfb, GBonds) as the shell finds it.

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ee::bench {

// The program of that name in the folders of PATH (an empty entry is the current folder), or
// empty when none of them holds it.
inline std::string on_path(const char *name)
{
    const char *path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string::npos)
            return {};
        start = colon + 1;
    }
}

} // namespace ee::bench
