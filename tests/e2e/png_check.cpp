// png_check FILE WIDTH HEIGHT [--top-bar]: exit 0 when FILE is a PNG of that size showing a picture, not a
// blank screen (at least 8 distinct colours among sampled pixels). With --top-bar, the window's top rows
// must also be drawn on (the top bar hugs the top edge; a letterbox band there is black).
// png_check --differ A B [PERCENT]: exit 0 when A and B are PNGs of one size whose pixels differ (any
// channel by more than 24) at PERCENT % or more of the sampled places (default 0.5): the scene changed
// between the two shots, not just a blinking caret or a counter's last digit.
// png_check --compare REFERENCE SHOT DIFF [PERCENT]: exit 0 when SHOT matches REFERENCE: the same size and
// at most PERCENT % (default 0.3) of its pixels differing in any channel by more than 24. Otherwise DIFF
// is written: the shot faded to grey with every differing pixel in red, to show where the layout moved.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

SDL_Surface* LoadRgba(const char* file) {
    SDL_Surface* loaded = IMG_Load(file);
    if (!loaded) {
        std::fprintf(stderr, "cannot read %s: %s\n", file, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return s;
}

const Uint8* Pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

int Differ(const char* fileA, const char* fileB, double minPercent) {
    SDL_Surface* a = LoadRgba(fileA);
    SDL_Surface* b = LoadRgba(fileB);
    int status = 1;
    if (a && b && (a->w != b->w || a->h != b->h)) {
        std::fprintf(stderr, "%s is %dx%d, %s is %dx%d\n", fileA, a->w, a->h, fileB, b->w, b->h);
    } else if (a && b) {
        long sampled = 0, changed = 0;
        for (int y = 0; y < a->h; y += 2)
            for (int x = 0; x < a->w; x += 2, ++sampled) {
                const Uint8 *p = Pixel(a, x, y), *q = Pixel(b, x, y);
                changed +=
                    std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24;
            }
        const double percent = 100.0 * static_cast<double>(changed) / static_cast<double>(sampled);
        status = percent >= minPercent ? 0 : 1;
        std::printf("%s -> %s: %.2f %% of the picture changed (at least %.2f %% wanted)\n", fileA, fileB,
                    percent, minPercent);
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return status;
}

int Compare(const char* reference, const char* shot, const char* diffFile, double maxPercent) {
    SDL_Surface* a = LoadRgba(reference);
    SDL_Surface* b = LoadRgba(shot);
    int status = 1;
    if (a && b && (a->w != b->w || a->h != b->h)) {
        std::fprintf(stderr, "%s is %dx%d, its reference %s is %dx%d\n", shot, b->w, b->h, reference, a->w, a->h);
    } else if (a && b) {
        SDL_Surface* diff = SDL_CreateRGBSurfaceWithFormat(0, b->w, b->h, 32, SDL_PIXELFORMAT_RGBA32);
        long changed = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                const Uint8 *p = Pixel(a, x, y), *q = Pixel(b, x, y);
                const bool differs =
                    std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24;
                changed += differs;
                Uint8* d = static_cast<Uint8*>(diff->pixels) + y * diff->pitch + x * 4;
                const Uint8 grey = static_cast<Uint8>(128 + (q[0] + q[1] + q[2]) / 12);
                d[0] = differs ? 255 : grey;
                d[1] = differs ? 0 : grey;
                d[2] = differs ? 0 : grey;
                d[3] = 255;
            }
        const double percent = 100.0 * static_cast<double>(changed) / (static_cast<double>(a->w) * a->h);
        status = percent <= maxPercent ? 0 : 1;
        std::printf("%s against %s: %.3f %% of the pixels differ (at most %.3f %% allowed)\n", shot, reference,
                    percent, maxPercent);
        if (status != 0) {
            if (IMG_SavePNG(diff, diffFile) == 0)
                std::printf("difference image: %s\n", diffFile);
            else
                std::fprintf(stderr, "cannot write %s: %s\n", diffFile, IMG_GetError());
        }
        SDL_FreeSurface(diff);
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && argc <= 6 && std::string(argv[1]) == "--compare")
        return Compare(argv[2], argv[3], argv[4], argc == 6 ? std::atof(argv[5]) : 0.3);
    if (argc >= 4 && argc <= 5 && std::string(argv[1]) == "--differ")
        return Differ(argv[2], argv[3], argc == 5 ? std::atof(argv[4]) : 0.5);
    const bool topBar = argc == 5 && std::string(argv[4]) == "--top-bar";
    if (argc != 4 && !topBar) {
        std::fprintf(stderr,
                     "usage: png_check FILE WIDTH HEIGHT [--top-bar] | png_check --differ A B [PERCENT] | "
                     "png_check --compare REFERENCE SHOT DIFF [PERCENT]\n");
        return 2;
    }
    SDL_Surface* s = LoadRgba(argv[1]);
    if (!s)
        return 1;
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    if (s->w != w || s->h != h) {
        std::fprintf(stderr, "%s is %dx%d, expected %dx%d\n", argv[1], s->w, s->h, w, h);
        SDL_FreeSurface(s);
        return 1;
    }
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4)
            colours.insert(*reinterpret_cast<const Uint32*>(Pixel(s, x, y)));
    // Rows 1 and 3 over the middle half of the width: the bar, not the black clear colour.
    int blackTop = 0, sampledTop = 0;
    for (int y : {1, 3})
        for (int x = s->w / 4; x < s->w * 3 / 4; x += 2, ++sampledTop) {
            const Uint8* p = Pixel(s, x, y);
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
