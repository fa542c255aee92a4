#include "engine/sdl/SdlImageLibrary.h"

#ifdef __EMSCRIPTEN__
// The browser build links the library itself (no dlopen in wasm): it is always there.
#include <string>

namespace engine {
bool SdlImageLibrary::Load(std::string&) {
    return true;
}
bool SdlImageLibrary::IsLoaded() {
    return true;
}
} // namespace engine

#else

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <mutex>
#include <type_traits>
#include <vector>

#include "engine/sdl/SdlLateLibrary.h"

namespace engine {
namespace {

struct Functions {
    int (*Init)(int flags) = nullptr;
    void (*Quit)() = nullptr;
    SDL_Surface* (*Load)(const char* file) = nullptr;
    int (*SavePNG)(SDL_Surface* surface, const char* file) = nullptr;
};

std::mutex gLoadMutex;
Functions gFunctions;
std::atomic<bool> gLoaded{false};

bool Ready(bool open) {
    if (gLoaded.load(std::memory_order_acquire))
        return true;
    if (!open)
        return false;
    std::string error;
    if (SdlImageLibrary::Load(error))
        return true;
    SDL_SetError("%s", error.c_str());
    return false;
}

} // namespace

bool SdlImageLibrary::IsLoaded() {
    return gLoaded.load(std::memory_order_acquire);
}

bool SdlImageLibrary::Load(std::string& error) {
    std::lock_guard<std::mutex> lock(gLoadMutex);
    if (gLoaded.load(std::memory_order_relaxed))
        return true;
    std::vector<void*> found;
    if (!sdl::OpenLibrary(kDefaultName, {"IMG_Init", "IMG_Quit", "IMG_Load", "IMG_SavePNG"}, found, error))
        return false;
    Functions f;
    size_t next = 0;
    auto take = [&](auto& fn) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(found[next++]);
    };
    take(f.Init);
    take(f.Quit);
    take(f.Load);
    take(f.SavePNG);
    gFunctions = f;
    gLoaded.store(true, std::memory_order_release);
    return true;
}

} // namespace engine

using engine::gFunctions;
using engine::Ready;

// SDL_image's own functions, as SDL_image.h declares them.
extern "C" {
int SDLCALL IMG_Init(int flags) {
    return Ready(true) ? gFunctions.Init(flags) : 0;
}
void SDLCALL IMG_Quit(void) {
    if (Ready(false))
        gFunctions.Quit();
}
SDL_Surface* SDLCALL IMG_Load(const char* file) {
    return Ready(true) ? gFunctions.Load(file) : nullptr;
}
int SDLCALL IMG_SavePNG(SDL_Surface* surface, const char* file) {
    return Ready(true) ? gFunctions.SavePNG(surface, file) : -1;
}
}

#endif // __EMSCRIPTEN__
