#pragma once
// Opens web addresses with SDL_OpenURL. On Linux SDL hands the address to xdg-open without waiting and
// answers success even when xdg-open is not installed, so the opener looks for it on PATH first and
// answers false when it is missing. Only http and https addresses are opened.
#include <string>

#include "engine/platform/UrlOpener.h"

namespace engine {

class SdlUrlOpener : public UrlOpener {
public:
    bool OpenURL(const std::string& url) override;
    // True if an executable of that name is in one of the PATH folders.
    static bool IsOnPath(const std::string& program, const std::string& path);
};

} // namespace engine
