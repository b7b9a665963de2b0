#pragma once

// How a child of the program benchmark reports to it: one line on its standard output the
// moment it reaches what is timed ("reached" and the process's peak memory so far), then
// any figures it measured itself, one "name milliseconds" line each.

#include <cstdio>
#include <fstream>
#include <string>

namespace ee::bench {

// What a child runs until: the idle window, the default bond file shown, or the file shown
// and then the windows opened on it, timed inside the process.
inline constexpr const char *kUntilVariable = "EEVAULT_BENCH_UNTIL";

// VmHWM of /proc/self/status, in kB; 0 when it cannot be read.
inline long peak_memory_kb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

inline void report_reached()
{
    std::printf("reached %ld\n", peak_memory_kb());
    std::fflush(stdout);
}

inline void report_figure(const char *name, double ms)
{
    std::printf("%s %.3f\n", name, ms);
    std::fflush(stdout);
}

} // namespace ee::bench
