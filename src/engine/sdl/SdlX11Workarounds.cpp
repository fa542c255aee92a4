#include "engine/sdl/SdlX11Workarounds.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace engine::sdl {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    mSaved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (mSaved >= 0 && null >= 0)
        ::dup2(null, STDERR_FILENO);
    if (null >= 0)
        ::close(null);
}

QuietStderr::~QuietStderr() {
    std::fflush(stderr);
    if (mSaved >= 0) {
        ::dup2(mSaved, STDERR_FILENO);
        ::close(mSaved);
    }
}

void UseComposeCache() {
#ifdef __linux__
    const char* home = std::getenv("HOME");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::error_code ec;
    if (std::getenv("XCOMPOSECACHE") ||
        (home && *home && std::filesystem::is_directory(std::filesystem::path(home) / ".compose-cache", ec)))
        return;
    std::filesystem::path dir = cache && *cache ? std::filesystem::path(cache)
                                : home && *home ? std::filesystem::path(home) / ".cache"
                                                : std::filesystem::path();
    if (dir.empty() || dir.is_relative())
        return;
    dir /= "tablora/xcompose";
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec))
        return;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    setenv("XCOMPOSECACHE", dir.c_str(), 0);
#endif
}

// Whether a desktop display is there to open a window on. With neither X11 nor Wayland, SDL falls back
// to its offscreen driver: the game would run invisibly, for ever.
bool HaveDisplay(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver)
        return true; // asked for by name (dummy or offscreen in tests): SDL reports its own failure
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    (void)why;
    return true;
}

} // namespace engine::sdl
