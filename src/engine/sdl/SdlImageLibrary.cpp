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

#include "engine/sdl/SdlLateLibrary.h"

namespace engine {
namespace {

struct Functions {
    int (*Init)(int flags);
    void (*Quit)();
    SDL_Surface* (*Load)(const char* file);
    int (*SavePNG)(SDL_Surface* surface, const char* file);
};

sdl::LateLibrary<Functions> gLibrary{SdlImageLibrary::kDefaultName};

bool Ready(bool open) {
    return gLibrary.Ready(open, SdlImageLibrary::Load);
}

const Functions& F() {
    return gLibrary.Get();
}

} // namespace

bool SdlImageLibrary::IsLoaded() {
    return gLibrary.IsLoaded();
}

bool SdlImageLibrary::Load(std::string& error) {
    return gLibrary.Load({"IMG_Init", "IMG_Quit", "IMG_Load", "IMG_SavePNG"}, error);
}

} // namespace engine

using engine::F;
using engine::Ready;

// SDL_image's own functions, as SDL_image.h declares them.
extern "C" {
int SDLCALL IMG_Init(int flags) {
    return Ready(true) ? F().Init(flags) : 0;
}
void SDLCALL IMG_Quit(void) {
    if (Ready(false))
        F().Quit();
}
SDL_Surface* SDLCALL IMG_Load(const char* file) {
    return Ready(true) ? F().Load(file) : nullptr;
}
int SDLCALL IMG_SavePNG(SDL_Surface* surface, const char* file) {
    return Ready(true) ? F().SavePNG(surface, file) : -1;
}
}

#endif // __EMSCRIPTEN__
