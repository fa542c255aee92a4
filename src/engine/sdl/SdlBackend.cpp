#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/assets/QoiImage.h"
#include "engine/assets/ReadOnlyFile.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlTextCache.h"

namespace engine {
namespace {
// The keys of keyboard play, by the names the game and scripts use; null for any other key.
const char* GameKeyName(SDL_Keycode key) {
    static const char* const LETTERS[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const DIGITS[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (key >= SDLK_a && key <= SDLK_z)
        return LETTERS[key - SDLK_a];
    if (key >= SDLK_0 && key <= SDLK_9)
        return DIGITS[key - SDLK_0];
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return DIGITS[key - SDLK_KP_1 + 1];
    switch (key) {
    case SDLK_SPACE:
        return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "enter";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    default:
        return nullptr;
    }
}

// What a sprite's `texture` holds: the texture and the renderer that made it. SDL_DestroyRenderer frees its
// textures itself, so a holder that outlives its renderer must not free the texture again.
struct TextureHolder {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<int> renderer;
    bool opaque = false; // no transparent pixel: may be copied without blending
    TextureHolder(SDL_Texture* t, std::weak_ptr<int> r, bool o)
        : texture(t), renderer(std::move(r)), opaque(o) {}
    ~TextureHolder() {
        if (texture && !renderer.expired())
            SDL_DestroyTexture(texture);
    }
    TextureHolder(const TextureHolder&) = delete;
    TextureHolder& operator=(const TextureHolder&) = delete;
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Whether OpenGL here is a software rasteriser (Mesa llvmpipe under Xvfb). Without a GPU device node it
// must be; otherwise it is probed on a hidden window of its own, so the real window never carries a GL
// context it will not use. (The probe keeps the GL driver loaded, ~60 MB, hence the device check first.)
bool OpenGlIsSoftware() {
#ifdef __linux__
    std::error_code ec;
    if (!std::filesystem::exists("/dev/dri", ec))
        return true;
#endif
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!probe)
        return true;
    bool software = true;
    if (SDL_GLContext ctx = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned GL_RENDERER_NAME = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
        const std::string renderer = name ? Lower(reinterpret_cast<const char*>(name)) : "";
        software = renderer.empty() || renderer.find("llvmpipe") != std::string::npos ||
                   renderer.find("softpipe") != std::string::npos ||
                   renderer.find("software") != std::string::npos ||
                   renderer.find("swr") != std::string::npos;
        Log::Info("SDL: OpenGL renderer is \"" +
                  std::string(name ? reinterpret_cast<const char*>(name) : "") + "\"");
        SDL_GL_DeleteContext(ctx);
    }
    SDL_DestroyWindow(probe);
    return software;
}

SDL_Color ToSdl(const Color& c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

float ColumnLength(const Mat4& m, int col) {
    return std::sqrt(m.at(0, col) * m.at(0, col) + m.at(1, col) * m.at(1, col) + m.at(2, col) * m.at(2, col));
}

// Screen pixels per world unit, from the scene's own projection.
float PixelsPerUnit(const Scene& scene) {
    return scene.WorldToScreen({1, 0, 0}).x - scene.WorldToScreen({}).x;
}

// Two triangles over the local rectangle [x0, x1] x [y0, y1], projected orthographically (z dropped).
void Project(const Scene& scene, const Mat4& world, float x0, float y0, float x1, float y1, SDL_Color color,
             SDL_Vertex (&v)[4]) {
    const Vec3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    // Texture rows run top down while local y runs up.
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 s = scene.WorldToScreen(world.TransformPoint(local[i]));
        v[i] = SDL_Vertex{{s.x, s.y}, color, uv[i]};
    }
}

constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};

// Whether the projected quad goes through the rectangle calls (see DrawProjected).
bool IsUpright(const SDL_Vertex (&v)[4]) {
    constexpr float eps = 1e-3f;
    return std::fabs(v[0].position.y - v[1].position.y) < eps &&
           std::fabs(v[2].position.y - v[3].position.y) < eps &&
           std::fabs(v[0].position.x - v[3].position.x) < eps &&
           std::fabs(v[1].position.x - v[2].position.x) < eps && v[1].position.x > v[0].position.x &&
           v[0].position.y > v[3].position.y;
}

// Whether the quad's pixels are resampled from its texture (turned, or a size other than the texture's):
// then a clipped draw samples at other places than a whole one.
bool IsResampled(SDL_Texture* texture, const SDL_Vertex (&v)[4]) {
    if (!IsUpright(v))
        return true;
    if (!texture)
        return false;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // The software renderer copies 1:1 when the rectangle, cut to whole pixels, has the texture's size.
    return static_cast<int>(v[1].position.x - v[3].position.x) != w ||
           static_cast<int>(v[1].position.y - v[3].position.y) != h;
}

// Cuts a scaled copy down to the texels that reach the target of width x height pixels. SDL's software
// renderer scales a copy that crosses the target's edge into a temporary surface of the copy's whole size
// first: a 32-texel dimmer stretched to 6000 x 3312 cost 80 MB and a scale of 20 million pixels each time
// it was drawn. The cut is at whole texels and keeps the scale exactly, so the pixels are the uncut
// copy's; what is left outside the target is less than a texel on each side. False when nothing of it
// is inside.
bool ClipScaledCopy(SDL_Texture* texture, SDL_FRect& dst, SDL_Rect& src, int width, int height) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    src = {0, 0, tw, th};
    if (dst.w <= 0 || dst.h <= 0 || tw <= 0 || th <= 0 || dst.x >= static_cast<float>(width) ||
        dst.y >= static_cast<float>(height) || dst.x + dst.w <= 0 || dst.y + dst.h <= 0)
        return false;
    // A 1:1 copy is clipped by the blit itself; so is one inside the target.
    const bool scaled = static_cast<int>(dst.w) != tw || static_cast<int>(dst.h) != th;
    if (!scaled || (dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= static_cast<float>(width) &&
                    dst.y + dst.h <= static_cast<float>(height)))
        return true;
    // Texels per pixel, in double: a stretch of thousands of pixels per texel still lands on the pixel.
    const double ux = tw / static_cast<double>(dst.w), uy = th / static_cast<double>(dst.h);
    const int sx0 = std::max(0, static_cast<int>(std::floor(-dst.x * ux)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(-dst.y * uy)));
    const int sx1 = std::min(tw, static_cast<int>(std::ceil((width - dst.x) * ux)));
    const int sy1 = std::min(th, static_cast<int>(std::ceil((height - dst.y) * uy)));
    if (sx1 <= sx0 || sy1 <= sy0)
        return false;
    src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    dst = {static_cast<float>(dst.x + sx0 / ux), static_cast<float>(dst.y + sy0 / uy),
           static_cast<float>(src.w / ux), static_cast<float>(src.h / uy)};
    return true;
}

// Draws the projected quad. An upright, unmirrored rectangle (every UI element, a card lying flat) goes
// through the rectangle calls, which the software renderer fills and blits many times faster than it
// rasterises triangles; anything turned goes through SDL_RenderGeometry.
void DrawProjected(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex (&v)[4], bool opaqueTexture,
                   int width, int height) {
    if (!IsUpright(v)) {
        if (texture)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        else
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, texture, v, 4, QUAD_INDICES, 6);
        return;
    }
    SDL_FRect rect{v[3].position.x, v[3].position.y, v[1].position.x - v[3].position.x,
                   v[1].position.y - v[3].position.y};
    const SDL_Color c = v[0].color;
    // Blending costs the software renderer several times a plain fill or copy: skip it where the result
    // is opaque anyway.
    if (!texture) {
        SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &rect);
        return;
    }
    // Colour and alpha modulation apply to rectangle copies (unlike geometry, where the vertices carry them).
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (opaqueTexture)
        SDL_SetTextureBlendMode(texture, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect src;
    if (ClipScaledCopy(texture, rect, src, width, height))
        SDL_RenderCopyF(renderer, texture, &src, &rect);
}

// A BMP as the art tools write opaque art (32-bit, top down, bit fields 0x00RRGGBB, the rows right after
// the header) goes from the mapped file straight into a texture of that format: no decoding, converting
// or surface in between. Null for any other BMP (IMG_Load takes it) or a file cut short.
SDL_Texture* ReadXrgbBmp(SDL_Renderer* renderer, const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    constexpr size_t header = 66;
    void* map = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) > header)
        map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        return nullptr;
    const auto* h = static_cast<const Uint8*>(map);
    auto le32 = [&](int at) {
        return static_cast<Uint32>(h[at] | (h[at + 1] << 8) | (h[at + 2] << 16)) | (Uint32(h[at + 3]) << 24);
    };
    const int w = static_cast<int>(le32(18)), height = -static_cast<int>(le32(22));
    SDL_Texture* texture = nullptr;
    if (h[0] == 'B' && h[1] == 'M' && le32(10) == header && le32(14) == 40 &&
        le32(26) == (1u | (32u << 16)) && le32(30) == 3 && le32(54) == 0x00FF0000 && le32(58) == 0x0000FF00 &&
        le32(62) == 0x000000FF && w > 0 && w <= 16384 && height > 0 && height <= 16384 &&
        static_cast<size_t>(st.st_size) >= header + static_cast<size_t>(w) * 4 * height) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, height);
        if (texture && SDL_UpdateTexture(texture, nullptr, h + header, w * 4) != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    ::munmap(map, static_cast<size_t>(st.st_size));
    return texture;
}

// Whether every pixel of a surface is fully opaque. 32-bit surfaces (what PNGs with alpha decode to) are
// scanned in place: a converted copy of a full-screen image would double the peak memory of loading it.
bool IsOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (!format->Amask)
        return true;
    if (format->BytesPerPixel == 4) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return false;
        bool opaque = true;
        for (int y = 0; y < surface->h && opaque; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              static_cast<ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x)
                if ((row[x] & format->Amask) != format->Amask) {
                    opaque = false;
                    break;
                }
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        return opaque;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

// While alive, what libraries print straight to stderr goes nowhere: ALSA and friends print a page of
// lines while SDL probes for a sound card, and the one line worth keeping is SDL's own error.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        mSaved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (mSaved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (mSaved >= 0) {
            ::dup2(mSaved, STDERR_FILENO);
            ::close(mSaved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved = -1;
};

// At SDL_Init the X11 input method reads the locale's whole Compose table: about 11 ms for a UTF-8
// locale, at every start. libX11 keeps a parsed copy (checked against the table file, private to the
// user) only where it is given a folder for it, so give it one in the user's cache unless the session
// already has one. The table and so typing stay the same. (libX11 never caches for root.)
void UseComposeCache() {
#ifdef __linux__
    const char* home = std::getenv("HOME");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::error_code ec;
    if (std::getenv("XCOMPOSECACHE") ||
        (home && *home && std::filesystem::is_directory(std::filesystem::path(home) / ".compose-cache", ec)))
        return;
    std::filesystem::path dir = cache && *cache ? std::filesystem::path(cache)
                                : home && *home ? std::filesystem::path(home) / ".cache"
                                                : std::filesystem::path();
    if (dir.empty() || dir.is_relative())
        return;
    dir /= "tablora/xcompose";
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec))
        return;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    setenv("XCOMPOSECACHE", dir.c_str(), 0);
#endif
}

// Whether a desktop display is there to open a window on. With neither X11 nor Wayland, SDL falls back
// to its offscreen driver: the game would run invisibly, for ever.
bool HaveDisplay(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver)
        return true; // asked for by name (dummy or offscreen in tests): SDL reports its own failure
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    (void)why;
    return true;
}

} // namespace

// One item of the frame, ready to draw: its texture (null: a plain fill) and projected corners.
struct PreparedItem {
    SDL_Texture* texture = nullptr;
    SDL_Vertex v[4];
    bool opaque = false;
    PixelRect box;
};

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    Shutdown();
}

void SdlBackend::Shutdown() {
    FinishFramebufferWarmUp();
    mText.reset();
    mRendererToken.reset();
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    mAudio.reset();
    if (mSdlInitialised) {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
        mSdlInitialised = false;
    }
}

bool SdlBackend::Init(const BackendOptions& options) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    std::string noDisplay;
    if (!HaveDisplay(noDisplay)) {
        Log::Error("no display to open the window on (" + noDisplay +
                   "): start the game in a desktop session, or run it with --headless");
        return false;
    }
    UseComposeCache();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL: cannot initialise video: ") + SDL_GetError());
        return false;
    }
    mSdlInitialised = true;
    const std::string videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((videoDriver == "offscreen" || videoDriver == "dummy") && !(asked && *asked)) {
        Log::Error("no display to open the window on (SDL found only its " + videoDriver +
                   " driver): start the game in a desktop session, or run it with --headless");
        return false;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Error(std::string("SDL: PNG support missing: ") + IMG_GetError());
    if (TTF_Init() != 0)
        Log::Error(std::string("SDL: cannot initialise fonts: ") + TTF_GetError());

    const int w = std::max(options.width, 1), h = std::max(options.height, 1);
    mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
        Log::Error(std::string("SDL: cannot open window: ") + SDL_GetError());
        return false;
    }
    if (!CreateRenderer())
        return false;
    StartFramebufferWarmUp();
    mText = std::make_unique<SdlTextCache>(mRenderer, std::filesystem::path(options.assetDir) / "fonts");
    // SDL starts with text input on; the on-screen keyboard should only show for a focused field.
    SDL_StopTextInput();
    mTextInput = false;

    auto audio = std::make_unique<SdlAudio>();
    std::string audioError;
    bool sound = false;
    {
        QuietStderr quiet;
        sound = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!sound)
            audioError = std::string("cannot initialise audio: ") + SDL_GetError();
        sound = sound && audio->Open(&audioError);
        // Without a device SDL's audio layer has nothing to do, but its device-watch thread would go on
        // probing (and ALSA printing) in the background: stop it while stderr is still quiet.
        if (!sound) {
            audio.reset();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (sound) {
        mAudio = std::move(audio);
    } else {
        // Clips then "play" for their length on the clock, so the game runs the same without sound.
        Log::Info("SDL: no sound device (" + audioError + "), playing silently");
        mAudio = std::make_unique<HeadlessAudio>();
        mAudioFallback = true;
    }
    mLastTick = std::chrono::steady_clock::now();
    mForceNext = true;
    return true;
}

void SdlBackend::StartFramebufferWarmUp() {
    if (mRendererName != "software")
        return; // a GPU renderer's window has no framebuffer surface (asking for one would break it)
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (!surface || !surface->pixels || surface->pitch <= 0 || surface->h <= 0)
        return;
    // Zero is what a new framebuffer holds already, so the writes change nothing anyone can see.
    mWarmUp = std::thread([pixels = surface->pixels,
                           bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h)] {
        std::memset(pixels, 0, bytes);
    });
}

void SdlBackend::FinishFramebufferWarmUp() {
    if (mWarmUp.joinable())
        mWarmUp.join();
}

bool SdlBackend::CreateRenderer() {
    RendererKind kind = mRendererKind;
    if (const char* env = std::getenv("TABLORA_RENDERER")) {
        const std::string v = Lower(env);
        kind = v == "software"      ? RendererKind::Software
               : v == "accelerated" ? RendererKind::Accelerated
                                    : kind;
    }
    if (kind == RendererKind::Auto) {
        // Only desktop drivers can have a software OpenGL; phones always have a GPU (and one window).
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const bool desktop =
            driver == "x11" || driver == "wayland" || driver == "dummy" || driver == "offscreen";
        kind = desktop && (driver == "dummy" || OpenGlIsSoftware()) ? RendererKind::Software
                                                                    : RendererKind::Accelerated;
    }
    if (kind == RendererKind::Accelerated) {
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        if (!mRenderer)
            Log::Error(std::string("SDL: no accelerated renderer, using software: ") + SDL_GetError());
    }
    if (!mRenderer) {
        // Without this hint SDL backs the window surface with a GL texture, which is what costs under Xvfb.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!mRenderer) {
        Log::Error(std::string("SDL: cannot create renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(mRenderer, &info);
    mRendererName = info.name ? info.name : "";
    Log::Info("SDL: renderer " + mRendererName);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    mRendererToken = std::make_shared<int>(0);
    return true;
}

Vec2 SdlBackend::GetScreenSize() const {
    int w = 0, h = 0;
    if (mRenderer)
        SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlBackend::WindowToPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    const Vec2 px = GetScreenSize();
    // Mouse events are in window units; on high-DPI screens the drawable has more pixels.
    return {ww > 0 ? x * px.x / static_cast<float>(ww) : x, wh > 0 ? y * px.y / static_cast<float>(wh) : y};
}

Vec2 SdlBackend::NormalizedToPixels(float x, float y) const {
    const Vec2 px = GetScreenSize();
    return {x * px.x, y * px.y};
}

bool SdlBackend::PumpEvents(Scene& scene) {
    FinishFramebufferWarmUp(); // events may resize the window, which replaces its framebuffer
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                mForceNext = true;
                break;
            default:
                break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture is gone: forget the cached ones (a new token makes sprites load again).
            if (mText)
                mText->Clear();
            mRendererToken = std::make_shared<int>(0);
            mForceNext = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
            mForceNext = true;
            break;
        // Each touch arrives twice, as a finger and as a synthetic mouse event (and on some systems each
        // mouse click also as a synthetic finger). Take real mice and real fingers, drop the synthetic ones.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 p = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                e.type == SDL_MOUSEBUTTONDOWN ? scene.QueuePointerDown(p) : scene.QueuePointerUp(p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                scene.QueuePointerMove(
                    WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            // One pointer: a second finger while the first is down is ignored.
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && !mFingerDown) {
                mFingerDown = true;
                mFingerId = e.tfinger.fingerId;
                scene.QueuePointerDown(NormalizedToPixels(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && mFingerDown && e.tfinger.fingerId == mFingerId)
                scene.QueuePointerMove(NormalizedToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && mFingerDown && e.tfinger.fingerId == mFingerId) {
                mFingerDown = false;
                scene.QueuePointerUp(NormalizedToPixels(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !e.key.repeat)
                scene.QueueBackKey();
            else if (key == SDLK_BACKSPACE && mTextInput)
                scene.QueueEditKey(EditKey::Backspace);
            else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && mTextInput && !e.key.repeat)
                scene.QueueEditKey(EditKey::Enter);
            else if (!mTextInput && !e.key.repeat)
                if (const char* name = GameKeyName(key))
                    scene.QueueKey(name);
            break;
        }
        case SDL_TEXTINPUT:
            if (mTextInput)
                scene.QueueText(e.text.text);
            break;
        default:
            break;
        }
    }

    const Vec2 size = GetScreenSize();
    if (size.x > 0 && size.y > 0 && !(size == scene.GetScreenSize())) {
        scene.SetScreenSize(size);
        mForceNext = true;
    }
    // Text input (and a phone's keyboard) only while a field has the focus.
    const bool wantText = scene.GetFocused() != nullptr;
    if (wantText != mTextInput) {
        wantText ? SDL_StartTextInput() : SDL_StopTextInput();
        mTextInput = wantText;
    }
    return running;
}

SDL_Texture* SdlBackend::QoiTexture(const std::filesystem::path& file, bool half, bool& opaque,
                                    std::string& error) {
    if (!ReadOnlyFile(file).ReadAll(mFileBuffer)) {
        error = "cannot read the file";
        return nullptr;
    }
    if (!QoiImage::Decode(mFileBuffer.data(), mFileBuffer.size(), half, mPixels, error))
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             mPixels.width, mPixels.height);
    if (texture && SDL_UpdateTexture(texture, nullptr, mPixels.argb.data(), mPixels.width * 4) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture) {
        error = SDL_GetError();
        return nullptr;
    }
    opaque = mPixels.opaque;
    return texture;
}

void* SdlBackend::SpriteTexture(const DrawItem& item, bool half, bool& opaque) {
    const Sprite& sprite = *item.sprite;
    auto& slot = half ? sprite.halfTexture : sprite.texture;
    if (auto* h = static_cast<TextureHolder*>(slot.get()); h && h->renderer.lock() == mRendererToken) {
        opaque = h->opaque;
        return h->texture;
    }
    const bool qoi = sprite.fastFile.extension() == ".qoi";
    // Only the QOI form is made at half size; anything else is drawn from its whole texture.
    if (half && !qoi)
        return nullptr;
    SDL_Texture* texture = nullptr;
    opaque = false;
    // A half-size load that found the QOI form damaged has said so: the whole image comes from the PNG.
    const auto* halfTried = static_cast<TextureHolder*>(sprite.halfTexture.get());
    const bool qoiDamaged = halfTried && halfTried->renderer.lock() == mRendererToken && !halfTried->texture;
    if (sprite.fastFile.extension() == ".bmp")
        texture = ReadXrgbBmp(mRenderer, sprite.fastFile);
    if (texture) {
        opaque = true;
    } else if (qoi && !qoiDamaged) {
        std::string error;
        texture = QoiTexture(sprite.fastFile, half, opaque, error);
        if (!texture)
            Log::Error("SDL: damaged sprite file " + sprite.fastFile.string() + " (" + error + "): loading " +
                       sprite.file.filename().string() + " instead");
    }
    if (!texture && half) {
        slot = std::make_shared<TextureHolder>(nullptr, mRendererToken, false);
        return nullptr;
    }
    if (!texture) {
        if (SDL_Surface* surface = IMG_Load(sprite.file.string().c_str())) {
            opaque = IsOpaque(surface);
            texture = SDL_CreateTextureFromSurface(mRenderer, surface);
            SDL_FreeSurface(surface);
        }
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Art is drawn at 2x and shown smaller: linear filtering keeps edges smooth where supported.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        Log::Error("SDL: cannot load sprite " + sprite.file.string() + ": " + IMG_GetError());
    }
    // A failed load is cached too (as null), so it is reported once rather than every frame.
    slot = std::make_shared<TextureHolder>(texture, mRendererToken, opaque);
    return texture;
}

void SdlBackend::PrepareQuad(const Scene& scene, const DrawItem& item) {
    PreparedItem p;
    const float hx = item.size.x * 0.5f, hy = item.size.y * 0.5f;
    Project(scene, item.world, -hx, -hy, hx, hy, ToSdl(item.color), p.v);
    if (item.sprite) {
        // Shown at half its pixels or less (the art is made at 2x, so in a window of the reference size
        // nearly everything is), a sprite draws from its half-size texture: a quarter of the pixels to
        // decode, keep and copy, and a 1:1 copy instead of a scaled one.
        const float shownW =
            std::hypot(p.v[1].position.x - p.v[0].position.x, p.v[1].position.y - p.v[0].position.y);
        const float shownH =
            std::hypot(p.v[3].position.x - p.v[0].position.x, p.v[3].position.y - p.v[0].position.y);
        const bool half = shownW <= static_cast<float>((item.sprite->pixelWidth + 1) / 2) + 0.01f &&
                          shownH <= static_cast<float>((item.sprite->pixelHeight + 1) / 2) + 0.01f;
        p.texture = half ? static_cast<SDL_Texture*>(SpriteTexture(item, true, p.opaque)) : nullptr;
        if (!p.texture)
            p.texture = static_cast<SDL_Texture*>(SpriteTexture(item, false, p.opaque));
        if (!p.texture)
            return;
    }
    AddPrepared(p, p.opaque ? 1 : 0);
}

void SdlBackend::AddPrepared(const PreparedItem& item, uint64_t extra) {
    DamageTracker::Mark mark;
    mark.image = item.texture;
    for (int i = 0; i < 4; ++i) {
        mark.corners[2 * i] = item.v[i].position.x;
        mark.corners[2 * i + 1] = item.v[i].position.y;
    }
    const SDL_Color c = item.v[0].color;
    mark.color = static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 |
                 static_cast<uint32_t>(c.b) << 8 | c.a;
    mark.extra = extra;
    mark.whole = IsResampled(item.texture, item.v);
    mPrepared.push_back(item);
    mPrepared.back().box = mDamage.Add(mark);
}

void SdlBackend::PrepareText(const Scene& scene, const DrawItem& item) {
    const float ppu = PixelsPerUnit(scene);
    const float sx = ColumnLength(item.world, 0) * ppu, sy = ColumnLength(item.world, 1) * ppu;
    if (sx <= 0 || sy <= 0)
        return;
    // Rendered at its size on screen, so glyphs map 1:1 to pixels and stay crisp at any window size.
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(item.fontSize) * sy));
    const int boxWidth = item.size.x > 0 ? static_cast<int>(std::floor(item.size.x * sx)) : 0;
    const int boxHeight = item.size.y > 0 ? static_cast<int>(std::floor(item.size.y * sy)) : 0;
    const int wrap = item.shrinkToFit ? 0 : boxWidth;
    const int align = static_cast<int>(item.align);
    const int column = align % 3, row = align / 3; // left/centre/right, upper/middle/lower
    const auto halign = static_cast<SdlTextCache::HAlign>(column);
    const auto* entry = mText->Get(item.text, pixelSize, item.bold, wrap, halign);
    // Shrink to fit: the size that fits follows from the measured one (glyph widths scale almost linearly);
    // a second, smaller step absorbs rounding and hinting.
    for (int step = 0; item.shrinkToFit && entry && step < 4; ++step) {
        const float fit = std::min(
            boxWidth > 0 ? static_cast<float>(boxWidth) / static_cast<float>(entry->width) : 1.0f,
            boxHeight > 0 ? static_cast<float>(boxHeight) / static_cast<float>(entry->height) : 1.0f);
        if (fit >= 1.0f || pixelSize <= 1)
            break;
        pixelSize = std::max(
            1, std::min(pixelSize - 1, static_cast<int>(std::floor(static_cast<float>(pixelSize) * fit))));
        entry = mText->Get(item.text, pixelSize, item.bold, wrap, halign);
    }
    if (!entry)
        return;
    // The block's size in local units, placed in the node's rectangle by the alignment.
    const float w = static_cast<float>(entry->width) / sx, h = static_cast<float>(entry->height) / sy;
    const float hx = item.size.x * 0.5f, hy = item.size.y * 0.5f;
    const float x0 = column == 0 ? -hx : column == 1 ? -w * 0.5f : hx - w;
    const float y1 = row == 0 ? hy : row == 1 ? h * 0.5f : -hy + h;
    PreparedItem p;
    p.texture = entry->texture;
    Project(scene, item.world, x0, y1 - h, x0 + w, y1, ToSdl(item.color), p.v);
    // Snap the block to whole pixels (one shift for all corners) so unrotated text is not resampled.
    const float dx = std::round(p.v[3].position.x) - p.v[3].position.x;
    const float dy = std::round(p.v[3].position.y) - p.v[3].position.y;
    for (auto& vertex : p.v) {
        vertex.position.x += dx;
        vertex.position.y += dy;
    }
    // A text cache texture may be freed and its address reused for another text: the text tells them apart.
    AddPrepared(p, std::hash<std::string>{}(item.text) ^ (static_cast<uint64_t>(pixelSize) << 1));
}

bool SdlBackend::Draw(Scene& scene, bool full) {
    if (mText)
        mText->NewFrame();
    scene.CollectDrawList(mDrawList);
    const Vec2 size = GetScreenSize();
    mDamage.Begin(static_cast<int>(size.x), static_cast<int>(size.y));
    mPrepared.clear();
    for (const DrawItem& item : mDrawList)
        item.kind == DrawItem::Kind::Text ? PrepareText(scene, item) : PrepareQuad(scene, item);
    // Only the software renderer draws straight onto the window surface, which keeps its pixels between
    // presents; a GPU back buffer is undefined after one, so it is drawn whole.
    const std::vector<PixelRect> rects = mDamage.Finish(full || mRendererName != "software");
    for (const PixelRect& r : rects) {
        const SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(mRenderer, &clip);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderFillRect(mRenderer, &clip); // (SDL_RenderClear would ignore the clip rectangle)
        for (const PreparedItem& p : mPrepared)
            if (p.box.Intersects(r))
                DrawProjected(mRenderer, p.texture, p.v, p.opaque, static_cast<int>(size.x),
                              static_cast<int>(size.y));
    }
    SDL_RenderSetClipRect(mRenderer, nullptr);
    return !rects.empty();
}

void SdlBackend::Present(Scene& scene, bool force) {
    if (!mRenderer)
        return;
    FinishFramebufferWarmUp();
    const uint64_t version = scene.GetVisualVersion();
    if (!force && !mForceNext && version == mPresentedVersion)
        return;
    const bool full = force || mForceNext;
    mPresentedVersion = version;
    mForceNext = false;
    // A new version that moved no pixel (a node moved behind another, a change undone) shows nothing new.
    if (!Draw(scene, full))
        return;
    SDL_RenderPresent(mRenderer);
    ++mPresentCount;
}

void SdlBackend::WaitNextTick(int targetFps) {
    using Clock = std::chrono::steady_clock;
    const int fps = std::max(targetFps, 1);
    const auto now = Clock::now();
    // Deadlines are absolute (anchor + n periods, in whole nanoseconds from exact integer maths), so the
    // average is exactly fps however long each frame's work took.
    if (fps != mTickFps || mNextTick == Clock::time_point{} ||
        now - mNextTick > std::chrono::milliseconds(100)) {
        // First tick, a new rate, or a stall: start counting again from now instead of rushing to catch up.
        mTickFps = fps;
        mTickAnchor = now;
        mTickIndex = 0;
    }
    ++mTickIndex;
    mNextTick = mTickAnchor + std::chrono::nanoseconds(mTickIndex * 1'000'000'000LL / fps);
    std::this_thread::sleep_until(mNextTick);

    const auto woke = Clock::now();
    const double dt = std::chrono::duration<double>(woke - mLastTick).count();
    mLastTick = woke;
    if (mClock)
        mClock->SetFrameTime(static_cast<float>(std::clamp(dt, 0.0, 0.1)));
}

double SdlBackend::WaitForInput(int targetFps, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const double tick = 1.0 / std::max(targetFps, 1);
    double limit = std::min(maxSeconds, kQuietWakeSeconds);
    if (auto* sdl = dynamic_cast<SdlAudio*>(mAudio.get()))
        limit = std::min(limit, sdl->SuspendWhenSilent());
    const auto start = Clock::now();
    // Null: the event stays queued for PumpEvents.
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(limit * 1000))));
    const auto woke = Clock::now();
    // The sleep is not game time: the next frame is one tick long, and ticking restarts from now.
    mNextTick = {};
    mLastTick = woke;
    if (mClock)
        mClock->SetFrameTime(static_cast<float>(tick));
    return std::max(0.0, std::chrono::duration<double>(woke - start).count() - tick);
}

bool SdlBackend::Screenshot(Scene& scene, const std::string& pngPath) {
    if (!mRenderer)
        return false;
    FinishFramebufferWarmUp();
    Draw(scene, mForceNext);
    const Vec2 size = GetScreenSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // RGB, no alpha: the window surface's alpha byte is not meaningful and would make the PNG transparent.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = shot &&
              SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (ok)
        ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    if (!ok)
        Log::Error("SDL: cannot write screenshot " + pngPath + ": " + SDL_GetError());
    if (shot)
        SDL_FreeSurface(shot);
    SDL_RenderPresent(mRenderer);
    mPresentedVersion = scene.GetVisualVersion();
    mForceNext = false;
    ++mPresentCount;
    return ok;
}

} // namespace engine
