#pragma once

// A DocumentViewer double: records each file it is asked to show and starts nothing.

#include "platform/document_viewer.h"

#include <vector>

namespace ee::platform {

class RecordingViewer : public DocumentViewer {
public:
    bool open(const std::filesystem::path &file) override
    {
        opened.push_back(file);
        return opens;
    }

    bool opens = true; // false: as a desktop with no viewer for the file
    std::vector<std::filesystem::path> opened;
};

} // namespace ee::platform
