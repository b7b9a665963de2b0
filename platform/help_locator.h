#pragma once

// Where the help pages are and which page shows a topic. Qt-free: the Qt help window
// asks these, and so can a test without a display.

#include "platform/help.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ee::platform {

// "index.html" for the contents (topic 0), "topic-N.html" for topic N.
std::string help_page_name(int topic);

// Folders to look in, in order: the EEVAULT_HELP_DIR environment value when set, the
// installed share/eevault/help beside the program, then the source tree's help folder.
std::vector<std::filesystem::path> help_search_path(const char *env_value,
                                                    const std::filesystem::path &exe_dir,
                                                    const std::filesystem::path &source_dir);

// The folders of a program running from exe_dir (empty when unknown): EEVAULT_HELP_DIR of the
// environment, the installed help beside it, then, for a program of the build tree, the help
// folder of the sources.
std::vector<std::filesystem::path> program_help_search_path(const std::filesystem::path &exe_dir);

// The first folder that holds the contents page.
std::optional<std::filesystem::path> find_help_dir(const std::vector<std::filesystem::path> &folders);

} // namespace ee::platform
