#pragma once
// Opens a web address in a new tab of the browser. Called while the tap that asked for it is still the
// page's user activation, so a popup blocker lets it through.
#include <string>

#include "engine/platform/UrlOpener.h"

namespace engine {

class WebUrlOpener : public UrlOpener {
public:
    bool OpenURL(const std::string& url) override;
};

} // namespace engine
