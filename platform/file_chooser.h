#pragma once

// Choosing a file to open, or a directory. Windows ask through this interface, so tests answer from a
// script and never block on a modal file dialog.

#include <filesystem>
#include <optional>
#include <string>

namespace ee::platform {

// The files a chooser lists: a pattern such as "*.asc", matched without regard to case.
struct FileFilter {
    std::string description; // "Treasury value files"
    std::string pattern;     // "*.asc"
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file the user chose, or nothing when the choice was cancelled. start_dir may be
    // empty: the chooser then starts in the user's home folder.
    virtual std::optional<std::filesystem::path>
    open_file(const std::string &title, const std::filesystem::path &start_dir, const FileFilter &filter) = 0;
    // A file to write, proposed as `proposed` (its folder and name); the chooser asks before
    // the user picks a file that exists. Nothing when the choice was cancelled.
    virtual std::optional<std::filesystem::path>
    save_file(const std::string &title, const std::filesystem::path &proposed, const FileFilter &filter) = 0;
    // An existing directory, starting at start_dir (the home folder when it is empty or no
    // directory); nothing when the choice was cancelled.
    virtual std::optional<std::filesystem::path> choose_directory(const std::string &title,
                                                                  const std::filesystem::path &start_dir) = 0;
};

} // namespace ee::platform
