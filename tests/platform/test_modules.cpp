#include "platform/modules.h"

#include <gtest/gtest.h>

namespace {

using ee::platform::module_function;
using ee::platform::module_search_path;
using std::filesystem::path;

TEST(Modules, AreLookedForBesideTheProgramThenInItsBuildTree)
{
    // Installed: lib/eevault beside bin; the build tree's folder is for its own programs only.
    EXPECT_EQ(module_search_path(nullptr, "/usr/bin", "/home/me/build", "/home/me/build/modules"),
              (std::vector<path>{"/usr/lib/eevault"}));
    EXPECT_EQ(module_search_path(nullptr, "/home/me/build/app", "/home/me/build", "/home/me/build/modules"),
              (std::vector<path>{"/home/me/build/lib/eevault", "/home/me/build/modules"}));
    // A folder that only begins like the build tree's is not in it.
    EXPECT_EQ(module_search_path(nullptr, "/home/me/build-other/app", "/home/me/build", "/home/me/build/modules"),
              (std::vector<path>{"/home/me/build-other/lib/eevault"}));
    // The environment's folder first, when it names one.
    EXPECT_EQ(module_search_path("/opt/eevault", "/usr/bin", {}, {}),
              (std::vector<path>{"/opt/eevault", "/usr/lib/eevault"}));
    EXPECT_EQ(module_search_path("", "/usr/bin", {}, {}), (std::vector<path>{"/usr/lib/eevault"}));
}

TEST(Modules, AMissingOneIsToldWithWhereItWasLookedFor)
{
    std::string why;
    EXPECT_EQ(module_function("eevault-no-such-part", "entry", why), nullptr);
    EXPECT_NE(why.find("eevault-no-such-part.so is not installed (looked in "), std::string::npos) << why;
    // Asked again, the same answer, without looking again.
    std::string again;
    EXPECT_EQ(module_function("eevault-no-such-part", "other", again), nullptr);
    EXPECT_EQ(again, why);
}

TEST(Modules, TheBuiltPrintModuleHasItsEntryPoint)
{
#ifndef EEVAULT_PRINT_MODULE_BUILT
    GTEST_SKIP() << "built without the windows and their print module";
#endif
    std::string why;
    EXPECT_NE(module_function(ee::platform::kPrintModule, "eevault_make_printer", why), nullptr) << why;
    EXPECT_EQ(module_function(ee::platform::kPrintModule, "no_such_function", why), nullptr);
    EXPECT_NE(why.find("eevault-print.so has no no_such_function"), std::string::npos) << why;
}

} // namespace
