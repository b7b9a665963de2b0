#pragma once

// The parts of the program that are loaded when they are first used (dlopen): the printer
// with its print preview (Qt Print Support) and the projection's chart (Qt Charts, which
// brings Qt OpenGL). The program starts without those libraries, which no idle window
// needs. Qt-free.

#include <filesystem>
#include <string>
#include <vector>

namespace ee::platform {

// "eevault-print": the printer and its preview; "eevault-chart": the projection's chart.
inline constexpr const char *kPrintModule = "eevault-print";
inline constexpr const char *kChartModule = "eevault-chart";

// Folders to look in, in order: the EEVAULT_MODULE_DIR environment value when set, the
// installed lib/eevault beside a program in bin, then build_dir for a program of the build
// tree (one whose own folder is under build_root).
std::vector<std::filesystem::path> module_search_path(const char *env_value, const std::filesystem::path &exe_dir,
                                                      const std::filesystem::path &build_root,
                                                      const std::filesystem::path &build_dir);

// The entry point function of module (kPrintModule, kChartModule), loaded once and kept
// for the rest of the run; null, with the reason in why, when the module or the function
// cannot be had.
void *module_function(const char *module, const char *function, std::string &why);

// As module_function, cast to the entry point's type.
template <class F> F module_entry(const char *module, const char *function, std::string &why)
{
    return reinterpret_cast<F>(module_function(module, function, why));
}

} // namespace ee::platform
