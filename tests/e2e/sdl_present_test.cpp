// What the X server shows of the game's window when the software renderer sends it only the rectangles
// that changed: read back from the server itself (XGetImage on a connection of the test's own), after a
// stretch of frames in which a card slides and turns over a scaled one, a text changes and a node
// vanishes, it must be exactly the frame drawn whole. Runs under Xvfb (SDL's x11 driver).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The backend's window (the only one this process opened).
SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            return w;
    return nullptr;
}

// The window's pixels as the X server holds them, RGB.
std::vector<uint8_t> ServerPixels(Window window, int w, int h) {
    std::vector<uint8_t> out;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return out;
    if (XImage* img = XGetImage(d, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                AllPlanes, ZPixmap)) {
        out.reserve(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned long p = XGetPixel(img, x, y);
                out.push_back(static_cast<uint8_t>(p >> 16));
                out.push_back(static_cast<uint8_t>(p >> 8));
                out.push_back(static_cast<uint8_t>(p));
            }
        XDestroyImage(img);
    }
    XCloseDisplay(d);
    return out;
}

std::vector<uint8_t> PngPixels(const std::string& png) {
    std::vector<uint8_t> out;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded)
        return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 3);
    }
    SDL_FreeSurface(s);
    return out;
}

TEST(SdlPresent, TheServerShowsTheWholeFrameAfterPresentsOfOnlyWhatChanged) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display (run under xvfb-run)";
    SdlBackend backend;
    backend.SetRendererKind(SdlBackend::RendererKind::Software);
    BackendOptions o;
    o.width = 1366;
    o.height = 768;
    o.assetDir = TABLORA_ASSET_DIR;
    ASSERT_TRUE(backend.Init(o));
    ASSERT_EQ(backend.GetRendererName(), "software");
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);

    ResourceLoader assets(TABLORA_ASSET_DIR);
    Scene scene;
    scene.MainCamera().orthographicSize = 384;
    Node* felt = scene.GetRoot()->CreateChild("felt");
    felt->SetSize({1866, 1024}); // as the table scene shows it: 1:1, wider than the window
    felt->AddComponent<Image>()->SetSprite(assets.LoadSprite("Blackjack/uisprite/table/felt"));
    Node* still = scene.GetRoot()->CreateChild("still");
    still->SetSize({100, 140});
    still->SetLocalPosition({100.3f, 0.6f, 0});
    still->SetLocalScale({1.13f, 1.13f, 1});
    still->AddComponent<Image>()->SetSprite(assets.LoadSprite("Blackjack/gamesprite/card/S9"));
    Node* card = scene.GetRoot()->CreateChild("card");
    card->SetSize({100, 140});
    card->SetLocalPosition({-400, 200, 0});
    card->AddComponent<Image>()->SetSprite(assets.LoadSprite("Blackjack/gamesprite/card/back"));
    Node* label = scene.GetRoot()->CreateChild("label");
    label->SetSize({200, 40});
    label->SetLocalPosition({-150, -120, 0});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(24);
    text->SetColor({1, 1, 1, 1});
    text->SetText("BET 10");
    Node* chip = scene.GetRoot()->CreateChild("chip");
    chip->SetSize({40, 40});
    chip->SetLocalPosition({200, -100, 0});
    chip->AddComponent<Image>()->SetColor({0.2f, 0.4f, 0.9f, 1});

    // The window mapped and exposed, then its first frame, whole.
    for (int i = 0; i < 20; ++i) {
        backend.PumpEvents(scene);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    backend.Present(scene);
    const long long wholeFrame = 1366LL * 768;
    const long long afterFirst = backend.GetPresentedPixels();
    ASSERT_GE(afterFirst, wholeFrame);

    // A card flies across and turns over the still one; a text changes; a chip vanishes.
    for (int i = 1; i <= 12; ++i) {
        card->SetLocalPosition({-400 + 40.5f * i, 200 - 16.25f * i, 0});
        card->SetLocalEuler({0, 7.5f * i, 0});
        if (i == 4)
            text->SetText("BET 25");
        if (i == 8)
            chip->SetActive(false);
        backend.PumpEvents(scene);
        backend.Present(scene);
    }
    const long long sentForTheFrames = backend.GetPresentedPixels() - afterFirst;
    EXPECT_GT(sentForTheFrames, 0);
    EXPECT_LT(sentForTheFrames, 12 * wholeFrame / 4) << "the frames went out (nearly) whole";
    const std::vector<uint8_t> shown = ServerPixels(info.info.x11.window, 1366, 768);

    const std::string whole =
        (std::filesystem::temp_directory_path() / ("sdl_present_" + std::to_string(getpid()) + ".png"))
            .string();
    backend.Present(scene, true);
    ASSERT_TRUE(backend.Screenshot(scene, whole));
    const std::vector<uint8_t> drawn = PngPixels(whole);
    std::filesystem::remove(whole);
    ASSERT_EQ(shown.size(), 1366u * 768u * 3u);
    ASSERT_EQ(drawn.size(), shown.size());
    size_t differing = 0, first = shown.size();
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != drawn[i]) {
            ++differing;
            first = std::min(first, i);
        }
    EXPECT_EQ(differing, 0u) << "first at pixel " << first / 3 % 1366 << "," << first / 3 / 1366;
}

} // namespace
