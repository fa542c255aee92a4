#pragma once
// One item of the frame as the SDL backend draws it. Internal to the backend.
#include <SDL.h>

#include "engine/core/DamageTracker.h"

namespace engine {

// One item of the frame, ready to draw: its texture (null: a plain fill) and projected corners.
struct PreparedItem {
    SDL_Texture* texture = nullptr;
    // When `texture` is the sprite's copy kept at its shown size: the sprite's own texture (what the item
    // shows, for the damage tracker).
    SDL_Texture* source = nullptr;
    SDL_Vertex v[4];
    bool opaque = false;
    PixelRect box;
    // Drawn by the software renderer as a turned copy (SDL_RenderCopyEx) rather than as triangles: the
    // unturned rectangle around the quad's centre, the turn (degrees, clockwise) and the mirroring.
    bool turned = false;
    bool turnChecked = false; // `turned` and what goes with it are worked out already
    SDL_FRect turnRect{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

} // namespace engine
