#pragma once

// Window places in the user's desktop settings (QSettings: ~/.config/EeVault/eevault.conf),
// one key per window under "windows/".

#include "platform/window_places.h"

namespace ee::platform {

class QtWindowPlaces : public WindowPlaces {
public:
    std::optional<std::string> recall(const std::string &window) override;
    void remember(const std::string &window, const std::string &state) override;
};

} // namespace ee::platform
