/*
 * Opens shared libraries on demand and hands out the addresses of their functions. module_function
 * keeps a map of results behind a mutex; on a miss, load walks the folders of
 * program_module_search_path and opens the first matching file. Failures are stored like
 * successes, so each name is tried once per run.
 */
#include "platform/modules.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

namespace ee::platform {

namespace {

namespace fs = std::filesystem;

// The comparison is by text, without resolving links. Joining "" ends both paths with a slash, so
// "/a/build2" is not under "/a/build", while "/a/build" itself is.
bool is_under(const fs::path &dir, const fs::path &root)
{
    if (root.empty())
        return false;
    const std::string d = (dir.lexically_normal() / "").string();
    const std::string r = (root.lexically_normal() / "").string();
    return d.compare(0, r.size(), r) == 0;
}

std::vector<fs::path> program_module_search_path()
{
    // The error code form does not throw. When the link cannot be read, exe_dir is passed empty
    // and only the environment folder is left to search.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
#if defined(EEVAULT_BUILD_ROOT) && defined(EEVAULT_BUILD_MODULE_DIR)
    const fs::path build_root = EEVAULT_BUILD_ROOT, build_dir = EEVAULT_BUILD_MODULE_DIR;
#else
    const fs::path build_root, build_dir;
#endif
    return module_search_path(std::getenv("EEVAULT_MODULE_DIR"), ec ? fs::path() : exe.parent_path(), build_root,
                              build_dir);
}

// A null handle means why holds the message. The handle is never closed, so function addresses
// taken from it stay valid.
struct Loaded {
    void *handle = nullptr;
    std::string why; // why it could not be loaded
};

Loaded load(const char *module)
{
    const std::string file = std::string(module) + ".so";
    std::string looked;
    for (const fs::path &dir : program_module_search_path()) {
        const fs::path candidate = dir / file;
        std::error_code ec;
        // A missing folder or file gives false here, not an exception, and the search goes on.
        if (!fs::is_regular_file(candidate, ec)) {
            looked += (looked.empty() ? "" : ", ") + dir.string();
            continue;
        }
        // Its own symbols stay its own: it brings its own copy of what it shares with the
        // program.
        if (void *h = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
            return {h, {}};
        // The first file found decides: if it does not open, later folders are not tried. dlerror
        // clears its message when read, so it is called once and kept.
        const char *error = dlerror();
        return {nullptr, "The program's part " + candidate.string() + " could not be loaded" +
                             (error ? std::string(": ") + error : std::string()) + "."};
    }
    return {nullptr, "The program's part " + file + " is not installed (looked in " + looked + ")."};
}

} // namespace

std::vector<fs::path> module_search_path(const char *env_value, const fs::path &exe_dir, const fs::path &build_root,
                                         const fs::path &build_dir)
{
    std::vector<fs::path> out;
    if (env_value && *env_value)
        out.emplace_back(env_value);
    if (!exe_dir.empty()) {
        // A program in /opt/x/bin gives /opt/x/lib/eevault; the ".." is removed by text alone.
        out.push_back((exe_dir / ".." / "lib" / "eevault").lexically_normal());
        if (!build_dir.empty() && is_under(exe_dir, build_root))
            out.push_back(build_dir);
    }
    return out;
}

void *module_function(const char *module, const char *function, std::string &why)
{
    static std::mutex mutex;
    static std::map<std::string, Loaded> loaded; // kept for the rest of the run
    // Held while the module loads, so two threads asking at once cannot both open it.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = loaded.find(module);
    if (it == loaded.end())
        it = loaded.emplace(module, load(module)).first;
    if (!it->second.handle) {
        why = it->second.why;
        return nullptr;
    }
    // Looked up on every call; why is left untouched on success.
    void *f = dlsym(it->second.handle, function);
    if (!f)
        why = std::string("The program's part ") + module + ".so has no " + function + ": it is of another version.";
    return f;
}

} // namespace ee::platform
