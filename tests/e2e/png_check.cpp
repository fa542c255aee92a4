// png_check FILE WIDTH HEIGHT: exit 0 when FILE is a PNG of that size showing a picture, not a blank
// screen (at least 8 distinct colours among sampled pixels).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    if (s->w != w || s->h != h) {
        std::fprintf(stderr, "%s is %dx%d, expected %dx%d\n", argv[1], s->w, s->h, w, h);
        return 1;
    }
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4)
            colours.insert(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                            y * s->pitch + x * 4));
    SDL_FreeSurface(s);
    std::printf("%s: %dx%d, %zu colours sampled\n", argv[1], w, h, colours.size());
    return colours.size() >= 8 ? 0 : 1;
}
