#pragma once
// Opens web addresses with SDL_OpenURL. On Linux SDL hands the address to xdg-open without waiting and
// answers success even when xdg-open is not installed, so the opener looks for it on PATH first and
// answers false when it is missing. Only http and https addresses are opened. The form with a `done`
// callback runs xdg-open itself and reaps it from a scene poller: an exit status other than 0 (no
// browser configured, a broken desktop entry) is a failure too.
#include <string>

#include "engine/platform/UrlOpener.h"

namespace engine {

class SdlUrlOpener : public UrlOpener {
public:
    bool OpenURL(const std::string& url) override;
    void OpenURL(const std::string& url, Done done) override;
    // True if an executable of that name is in one of the PATH folders.
    static bool IsOnPath(const std::string& program, const std::string& path);
};

} // namespace engine
