#pragma once
// One item of the frame as the SDL backend draws it. Internal to the backend.
#include <SDL.h>

#include "engine/core/DamageTracker.h"

namespace engine {

// One item of the frame, ready to draw: its texture (null: a plain fill) and projected corners.
struct PreparedItem {
    SDL_Texture* texture = nullptr;
    SDL_Vertex v[4];
    bool opaque = false;
    PixelRect box;
};

} // namespace engine
