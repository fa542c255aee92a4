#include "engine/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontDir, size_t capacity)
    : mRenderer(renderer), mFontDir(std::move(fontDir)), mCapacity(std::max<size_t>(capacity, 1)) {}

SdlTextCache::~SdlTextCache() {
    Clear();
    std::set<TTF_Font*> open; // a stand-in regular face sits under its bold key too: close it once
    for (auto& [key, font] : mFonts)
        if (font && open.insert(font).second)
            TTF_CloseFont(font);
}

void SdlTextCache::Clear() {
    for (auto& slot : mLru)
        SDL_DestroyTexture(slot.entry.texture);
    mLru.clear();
    mIndex.clear();
}

TTF_Font* SdlTextCache::Font(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = mFonts.find(key); it != mFonts.end())
        return it->second;
    const auto file = mFontDir / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    // At 72 dpi a point is a pixel, so the point size is the em size on screen.
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font && !mFontErrorLogged) {
        mFontErrorLogged = true;
        Log::Error("SDL: cannot open font " + file.string() + ": " + TTF_GetError() +
                   (bold ? "; bold texts use the regular face" : ""));
    }
    // A missing bold face must not hide the text (the credit is bold): the regular face stands in.
    if (!font && bold)
        font = Font(false, pixelSize);
    mFonts[key] = font; // a failed open stays as it is (null or the stand-in), not retried every frame
    return font;
}

const SdlTextCache::Entry* SdlTextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                             HAlign align) {
    if (text.empty() || pixelSize <= 0)
        return nullptr;
    pixelSize = std::min(pixelSize, 1024);
    wrapWidth = std::max(wrapWidth, 0);
    std::string key = text;
    key += '\0';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
           std::to_string(static_cast<int>(align));
    if (auto it = mIndex.find(key); it != mIndex.end()) {
        mLru.splice(mLru.begin(), mLru, it->second);
        return &it->second->entry;
    }

    TTF_Font* font = Font(bold, pixelSize);
    if (!font)
        return nullptr;
    TTF_SetFontWrappedAlign(font, align == HAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == HAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                            : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapWidth);
    if (!surface) {
        Log::Error(std::string("SDL: cannot render text: ") + TTF_GetError());
        return nullptr;
    }
    Entry entry{SDL_CreateTextureFromSurface(mRenderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!entry.texture) {
        Log::Error(std::string("SDL: cannot make text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    // Drawn 1:1 on screen: nearest keeps glyph edges sharp.
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
    mLru.push_front(Slot{key, entry});
    mIndex.emplace(std::move(key), mLru.begin());
    Evict();
    return &mLru.front().entry;
}

void SdlTextCache::Evict() {
    while (mLru.size() > mCapacity) {
        SDL_DestroyTexture(mLru.back().entry.texture);
        mIndex.erase(mLru.back().key);
        mLru.pop_back();
    }
}

} // namespace engine
