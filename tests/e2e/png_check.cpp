// png_check FILE WIDTH HEIGHT [--top-bar]: exit 0 when FILE is a PNG of that size showing a picture, not a
// blank screen (at least 8 distinct colours among sampled pixels). With --top-bar, the window's top rows
// must also be drawn on (the top bar hugs the top edge; a letterbox band there is black).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

int main(int argc, char** argv) {
    const bool topBar = argc == 5 && std::string(argv[4]) == "--top-bar";
    if (argc != 4 && !topBar) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT [--top-bar]\n");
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
    // Rows 1 and 3 over the middle half of the width: the bar, not the black clear colour.
    int blackTop = 0, sampledTop = 0;
    for (int y : {1, 3})
        for (int x = s->w / 4; x < s->w * 3 / 4; x += 2, ++sampledTop) {
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            blackTop += p[0] < 8 && p[1] < 8 && p[2] < 8;
        }
    SDL_FreeSurface(s);
    if (topBar && blackTop * 10 > sampledTop) {
        std::fprintf(stderr, "%s: the top edge is black at %d of %d samples: the top bar is not there\n",
                     argv[1], blackTop, sampledTop);
        return 1;
    }
    std::printf("%s: %dx%d, %zu colours sampled\n", argv[1], w, h, colours.size());
    return colours.size() >= 8 ? 0 : 1;
}
