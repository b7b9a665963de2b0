#pragma once

// Shows a file the program wrote (the PDF of a printed report) in the desktop's own viewer
// for its kind. Windows open files through this interface, so a test records the request
// and no viewer is ever started.

#include <filesystem>

namespace ee::platform {

class DocumentViewer {
public:
    virtual ~DocumentViewer() = default;
    // False when the desktop has no program for the file (or could not start it).
    virtual bool open(const std::filesystem::path &file) = 0;
};

} // namespace ee::platform
