// Rendering a text texture (a cache miss) with DejaVu alone and with Hangul runs from the fallback face,
// on SDL's software renderer with the dummy video driver.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>

#include "engine/sdl/SdlTextCache.h"

namespace {

// Only the loop over state is timed; starting SDL, the fonts and the renderer stays outside the
// figure.
void Render(benchmark::State& state, const std::string& text, int wrap) {
    // Has to come before SDL_Init, which reads the variable when it picks the video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        // The inner block destroys the cache while the renderer and SDL_ttf are still up, since
        // textures and fonts must not outlive them.
        engine::SdlTextCache cache(renderer, std::filesystem::path(TABLORA_ASSET_DIR) / "fonts");
        for (auto _ : state) {
            // Emptying the cache makes each Get render the text anew; the cost of clearing is part
            // of the time.
            cache.Clear();
            benchmark::DoNotOptimize(cache.Get(text, 30, false, wrap, engine::SdlTextCache::HAlign::Left));
        }
    }
    // The renderer goes before the surface it draws into.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
    SDL_Quit();
}

const std::string kLatin = "Please enter a question about your chips and your last purchase, thank you.";
const std::string kMixed = "칩 구매 후 잔액이 바뀌지 않았어요. Please check my last purchase, 감사합니다!";

void BM_TextDejaVuOnly(benchmark::State& state) {
    Render(state, kLatin, 0);
}
void BM_TextWithHangulRuns(benchmark::State& state) {
    Render(state, kMixed, 0);
}
// Same text as the unwrapped run, so the two differ only in the wrap argument, 400 against 0.
void BM_TextWithHangulRunsWrapped(benchmark::State& state) {
    Render(state, kMixed, 400);
}
BENCHMARK(BM_TextDejaVuOnly);
BENCHMARK(BM_TextWithHangulRuns);
BENCHMARK(BM_TextWithHangulRunsWrapped);

} // namespace
