#include "engine/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

extern char** environ;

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

void SdlUrlOpener::OpenURL(const std::string& url, Done done) {
#if defined(__linux__)
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Error("not a web address: " + url);
        if (done)
            done(false);
        return;
    }
    Scene* scene = Scene::Current();
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (!scene || posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Error("cannot open " + url + ": xdg-open is not installed");
        if (done)
            done(false);
        return;
    }
    // Reaped on the frame ticks; an opener still running after ten seconds is taken as opened (it runs
    // the browser in the foreground) and left to itself.
    auto id = std::make_shared<int>(0);
    auto ticks = std::make_shared<int>(0);
    *id = scene->AddPoller([scene, pid, url, done, id, ticks]() {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == 0 && ++*ticks < 600)
            return true;
        const bool opened = r == 0 || (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (!opened)
            Log::Error("cannot open " + url + ": xdg-open failed");
        scene->RemovePoller(*id);
        if (done)
            done(opened);
        return false;
    });
#else
    UrlOpener::OpenURL(url, std::move(done));
#endif
}

} // namespace engine
