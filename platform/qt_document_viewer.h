#pragma once

// The desktop's viewer through QDesktopServices (xdg-open on Linux).

#include "platform/document_viewer.h"

namespace ee::platform {

class QtDocumentViewer : public DocumentViewer {
public:
    bool open(const std::filesystem::path &file) override;
};

} // namespace ee::platform
