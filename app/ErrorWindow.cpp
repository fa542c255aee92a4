#include "ErrorWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace {
bool DisplayThere() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}
} // namespace

void ReportStartError(const std::string& text, bool headless) {
    engine::Log::Error(text);
    if (headless || !DisplayThere())
        return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tablora", text.c_str(), nullptr) != 0)
        engine::Log::Error(std::string("cannot show the error in a window: ") + SDL_GetError());
}
