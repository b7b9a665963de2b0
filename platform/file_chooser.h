#pragma once

// Choosing a directory or a file with the desktop's own chooser. Windows ask through this
// interface, so tests answer with a scripted double and never block on a modal chooser.

#include <optional>
#include <string>

namespace ee::platform {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing directory, starting at start; std::nullopt when the user cancels.
    virtual std::optional<std::string> choose_directory(const std::string &title,
                                                        const std::string &start) = 0;
    // An existing file to read, starting in start_dir; filter as "Text files (*.txt *.qif)",
    // empty for every file. std::nullopt when the user cancels.
    virtual std::optional<std::string> choose_file(const std::string &title, const std::string &start_dir,
                                                   const std::string &filter) = 0;
};

} // namespace ee::platform
