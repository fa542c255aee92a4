#pragma once
// Opens a web address in the player's browser. False when the platform has no way to open it, so the
// game can tell the player the address instead.
#include <string>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool OpenURL(const std::string& url) = 0;
};

} // namespace engine
