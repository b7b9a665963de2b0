/*
 * Builds an ordered list of candidate help folders and picks the first one whose contents page
 * exists, so the order of the list decides which copy of the help is shown.
 */
#include "platform/help_locator.h"

#include <cstdlib>

namespace ee::platform {

std::string help_page_name(int topic)
{
    if (topic == 0)
        return "index.html";
    return "topic-" + std::to_string(topic) + ".html";
}

std::vector<std::filesystem::path> help_search_path(const char *env_value,
                                                    const std::filesystem::path &exe_dir,
                                                    const std::filesystem::path &source_dir)
{
    std::vector<std::filesystem::path> out;
    // A variable that is set but empty counts as not set.
    if (env_value && *env_value)
        out.emplace_back(env_value);
    // Resolves the dots by text alone, without touching the disk: /opt/bin becomes
    // /opt/share/eevault/help.
    if (!exe_dir.empty())
        out.push_back((exe_dir / ".." / "share" / "eevault" / "help").lexically_normal());
    if (!source_dir.empty())
        out.push_back(source_dir);
    return out;
}

std::vector<std::filesystem::path> program_help_search_path(const std::filesystem::path &exe_dir)
{
#ifdef EEVAULT_SOURCE_HELP_DIR
    const std::filesystem::path source = EEVAULT_SOURCE_HELP_DIR;
#else
    // Stays empty, so help_search_path leaves this folder out.
    const std::filesystem::path source;
#endif
    return help_search_path(std::getenv("EEVAULT_HELP_DIR"), exe_dir, source);
}

std::optional<std::filesystem::path> find_help_dir(const std::vector<std::filesystem::path> &folders)
{
    for (const auto &f : folders) {
        std::error_code ec;
        // With the error code, a folder that cannot be read counts as having no page instead of
        // throwing.
        if (std::filesystem::is_regular_file(f / help_page_name(0), ec))
            return f;
    }
    return std::nullopt;
}

} // namespace ee::platform
