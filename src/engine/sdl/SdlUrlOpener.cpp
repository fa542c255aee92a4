#include "engine/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include <cstdlib>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlUrlOpener::IsOnPath(const std::string& program, const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        // An empty entry means the current folder, as for execvp.
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        if (access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool SdlUrlOpener::OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Error("not a web address: " + url);
        return false;
    }
#if defined(__linux__)
    const char* path = std::getenv("PATH");
    if (!IsOnPath("xdg-open", path ? path : "")) {
        Log::Error("cannot open " + url + ": xdg-open is not installed");
        return false;
    }
#endif
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("SDL: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
