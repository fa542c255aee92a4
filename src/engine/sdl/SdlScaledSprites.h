#pragma once
// Sprites kept at the size they are shown, for SDL's software renderer. That renderer scales every scaled
// copy into a temporary surface with linear filtering and then blends it, each time it is drawn; a card at
// rest under a moving one was scaled again on every frame. Kept at its shown pixel size, the copy is a plain
// blit, and a plain blit clipped to a damaged rectangle gives exactly the pixels of the whole one, so the
// damage no longer has to grow to take in every scaled item it touches.
//
// A size is made only when it is asked for in a second frame: a card turning over is shown at a new width
// on every frame and would fill the cache with sizes never shown again. Past the byte budget the least
// recently drawn go first, never one of the current frame. The scaled pixels are SDL's own (the same
// linear stretch its scaled copy makes), so a sprite looks as it did when drawn scaled.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlScaledSprites {
public:
    SdlScaledSprites(SDL_Renderer* renderer, size_t byteBudget);
    ~SdlScaledSprites();
    SdlScaledSprites(const SdlScaledSprites&) = delete;
    SdlScaledSprites& operator=(const SdlScaledSprites&) = delete;

    // `source` (owned by `owner`, whose end frees it) at width x height pixels; null when that size is not
    // kept (first asked for, or it could not be made): then draw it scaled.
    // Valid until the next frame begins, or Clear. Changes the renderer's target for a moment.
    SDL_Texture* Get(SDL_Texture* source, const std::shared_ptr<void>& owner, int width, int height);
    // Starts a frame: what the last frame drew may now be evicted, and sizes asked for only before it are
    // forgotten.
    void NewFrame();
    // Frees every kept texture (the window changed size, or the renderer is going away).
    void Clear();
    size_t Size() const { return mEntries.size(); }
    size_t Bytes() const { return mBytes; }

private:
    struct Key {
        const SDL_Texture* source;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr; // null: asked for once, not made yet (or it failed)
        bool failed = false;
        std::weak_ptr<void> owner; // the source's owner: expired, the source (and its address) is gone
        size_t bytes = 0;
        uint64_t frame = 0; // the last frame that asked for it
    };
    void Evict();
    void Free(Entry& e);

    SDL_Renderer* mRenderer;
    size_t mByteBudget;
    size_t mBytes = 0;
    uint64_t mFrame = 1;
    std::unordered_map<Key, Entry, KeyHash> mEntries;
};

} // namespace engine
