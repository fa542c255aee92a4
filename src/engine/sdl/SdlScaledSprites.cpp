#include "engine/sdl/SdlScaledSprites.h"

#include <SDL.h>

#include <functional>

namespace engine {

size_t SdlScaledSprites::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>{}(k.source) ^ (static_cast<size_t>(k.width) << 1) ^
           (static_cast<size_t>(k.height) << 17);
}

SdlScaledSprites::SdlScaledSprites(SDL_Renderer* renderer, size_t byteBudget)
    : mRenderer(renderer), mByteBudget(byteBudget) {}

SdlScaledSprites::~SdlScaledSprites() {
    Clear();
}

void SdlScaledSprites::Free(Entry& e) {
    if (e.texture)
        SDL_DestroyTexture(e.texture);
    mBytes -= e.bytes;
    e.texture = nullptr;
    e.bytes = 0;
}

void SdlScaledSprites::Clear() {
    for (auto& [key, e] : mEntries)
        Free(e);
    mEntries.clear();
}

SDL_Texture* SdlScaledSprites::Get(SDL_Texture* source, const std::shared_ptr<void>& owner, int width,
                                   int height) {
    if (!source || !owner || width <= 0 || height <= 0)
        return nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    auto [it, added] = mEntries.try_emplace(Key{source, width, height});
    Entry& e = it->second;
    const bool sameOwner = !e.owner.owner_before(owner) && !owner.owner_before(e.owner);
    if (!added && !sameOwner) { // a texture freed with its sprite, its address now another's
        Free(e);
        e = Entry{};
        added = true;
    }
    const uint64_t asked = e.frame;
    e.frame = mFrame;
    if (added) {
        e.owner = owner;
        return nullptr;
    }
    if (e.texture || e.failed || asked == mFrame)
        return e.texture;

    Uint32 format = 0;
    SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
    SDL_Texture* texture = SDL_CreateTexture(mRenderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    // The copy is what the renderer's scaled copy draws before blending: the source stretched with linear
    // filtering, unmodulated; colour, alpha and blending apply when the kept texture is drawn.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_Texture* const target = SDL_GetRenderTarget(mRenderer);
    bool ok = texture && SDL_SetRenderTarget(mRenderer, texture) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        ok = SDL_RenderCopy(mRenderer, source, nullptr, nullptr) == 0;
        SDL_SetTextureBlendMode(source, blend);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
    }
    SDL_SetRenderTarget(mRenderer, target); // carries out the copy
    if (!ok) {
        if (texture)
            SDL_DestroyTexture(texture);
        e.failed = true; // drawn scaled from now on
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    e.texture = texture;
    e.bytes = bytes;
    mBytes += bytes;
    Evict();
    return e.texture;
}

void SdlScaledSprites::NewFrame() {
    ++mFrame;
    // Sizes asked for once and not again in the frame after are forgotten; so are those whose source went.
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        Entry& e = it->second;
        if ((!e.texture && !e.failed && e.frame + 1 < mFrame) || e.owner.expired()) {
            Free(e);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
    Evict();
}

void SdlScaledSprites::Evict() {
    while (mBytes > mByteBudget) {
        auto oldest = mEntries.end();
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            if (it->second.texture && it->second.frame < mFrame &&
                (oldest == mEntries.end() || it->second.frame < oldest->second.frame))
                oldest = it;
        if (oldest == mEntries.end())
            return; // all of it is drawn in this frame
        Free(oldest->second);
        mEntries.erase(oldest);
    }
}

} // namespace engine
