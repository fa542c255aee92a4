// A hand-built scene on the SDL backend: plain and sprite quads with alpha, a card turned 60 degrees about y
// (drawn at half its width), texts in several alignments, and a button that logs each click. Used by the
// e2e tests (screenshots, real and synthetic clicks) and by the idle CPU bench.
//
//   sdl_demo [--window WxH] [--assets DIR] [--frames N] [--screenshot FILE]
//            [--expect-clicks N --timeout SECONDS] [--synthetic-tap] [--animate]
//
// --screenshot writes FILE after the first frames and exits. --expect-clicks exits 0 when exactly N
// clicks and presses arrived (waiting a little after the Nth to catch a double count), 1 on timeout or too
// many.
// --synthetic-tap pushes one touch as SDL delivers it: finger events plus the mouse events SDL makes from
// them. --animate keeps a card turning (to measure the cost of redrawing every frame). On start the demo
// prints "button X Y", the button's centre in window pixels.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Options {
    int width = 1366, height = 768;
    std::string assets = TABLORA_ASSET_DIR;
    long frames = -1;
    std::string screenshot;
    int expectClicks = -1;
    double timeout = 10;
    bool syntheticTap = false;
    bool animate = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--window" && more) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2)
                return false;
        } else if (a == "--assets" && more) {
            o.assets = argv[++i];
        } else if (a == "--frames" && more) {
            o.frames = std::atol(argv[++i]);
        } else if (a == "--screenshot" && more) {
            o.screenshot = argv[++i];
        } else if (a == "--expect-clicks" && more) {
            o.expectClicks = std::atoi(argv[++i]);
        } else if (a == "--timeout" && more) {
            o.timeout = std::atof(argv[++i]);
        } else if (a == "--animate") {
            o.animate = true;
        } else if (a == "--synthetic-tap") {
            o.syntheticTap = true;
        } else {
            return false;
        }
    }
    return true;
}

Node* Box(Node* parent, const std::string& name, Vec3 pos, Vec2 size, Color color, SpritePtr sprite = {}) {
    Node* n = parent->CreateChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* img = n->AddComponent<Image>();
    img->SetColor(color);
    img->SetSprite(std::move(sprite));
    return n;
}

Text* Label(Node* parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& text, int fontSize,
            TextAlign align, Color color, bool bold = false) {
    Node* n = parent->CreateChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto* t = n->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(align);
    t->SetColor(color);
    t->SetBold(bold);
    return t;
}

// A card: the sprite when the art exists, else a plain rectangle of the card's size.
Node* Card(Node* parent, ResourceLoader& loader, const std::string& name, const std::string& sprite, Vec3 pos,
           Vec3 euler) {
    Node* n = parent->CreateChild(name);
    n->SetLocalPosition(pos);
    n->SetLocalEuler(euler);
    if (SpritePtr s = loader.LoadSprite(sprite)) {
        n->AddComponent<SpriteRenderer>()->SetSprite(s);
    } else {
        n->SetSize({120, 170});
        n->AddComponent<Image>()->SetColor({0.95f, 0.95f, 0.9f, 1});
    }
    return n;
}

// Counts presses too: a touch taken both as finger and as mouse presses twice (and releases twice),
// even though the second release no longer makes a click.
class CountingButton : public Button {
public:
    int downs = 0;
    void OnPointerDown() override {
        ++downs;
        Button::OnPointerDown();
    }
};

// Pushes one tap the way SDL reports a touch: for each finger event, first the mouse event SDL makes from
// it, then the finger event itself.
void PushTap(Vec2 pixel, Vec2 screen) {
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_FINGERDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(pixel.x);
        e.button.y = static_cast<Sint32>(pixel.y);
        SDL_PushEvent(&e);
        e = SDL_Event{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = pixel.x / screen.x;
        e.tfinger.y = pixel.y / screen.y;
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
    }
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: sdl_demo [--window WxH] [--assets DIR] [--frames N] [--screenshot FILE] "
                             "[--expect-clicks N --timeout S] [--synthetic-tap] [--animate]\n");
        return 2;
    }
    SystemClock clock;
    Clock::Set(&clock);
    // The backend outlives the scene: audio sources release their voices when the scene goes.
    SdlBackend backend;
    backend.SetClock(&clock);
    BackendOptions bo;
    bo.width = opt.width;
    bo.height = opt.height;
    bo.assetDir = opt.assets;
    if (!backend.Init(bo))
        return 1;

    ResourceLoader loader(opt.assets);
    Scene scene;
    scene.SetAudio(backend.GetAudio());
    scene.SetScreenSize(backend.GetScreenSize());
    Node* canvas = scene.GetRoot()->CreateChild("UICanvas");
    Box(canvas, "felt", {0, 0, 0}, {1366, 768}, {0.05f, 0.35f, 0.18f, 1});
    Box(canvas, "frame", {0, 0, 0}, {1300, 700}, {1, 1, 1, 0.08f});
    Box(canvas, "red", {-520, 220, 0}, {200, 140}, {0.85f, 0.1f, 0.1f, 1});
    Box(canvas, "blueOverRed", {-440, 180, 0}, {200, 140}, {0.1f, 0.3f, 0.95f, 0.5f});
    Card(canvas, loader, "cardFlat", "Blackjack/gamesprite/card/SA", {-150, 120, 0}, {0, 0, 0});
    Node* turned =
        Card(canvas, loader, "cardTurned", "Blackjack/gamesprite/card/SA", {50, 120, 0}, {0, 60, 0});
    Card(canvas, loader, "cardEdge", "Blackjack/gamesprite/card/back", {200, 120, 0}, {0, 90, 0});
    Card(canvas, loader, "cardTilted", "Blackjack/gamesprite/card/back", {380, 120, 0}, {0, 0, 15});

    Label(canvas, "title", {0, 330, 0}, {900, 60}, "Tablora backend demo", 40, TextAlign::MiddleCenter,
          {1, 0.85f, 0.3f, 1}, true);
    Box(canvas, "textBox", {-430, -120, 0}, {420, 160}, {0, 0, 0, 0.35f});
    Label(canvas, "wrapped", {-430, -120, 0}, {420, 160},
          "Wrapped left-aligned text inside its node: the dealer stands on all seventeens. (ü, é, ß)", 22,
          TextAlign::UpperLeft, {1, 1, 1, 1});
    Label(canvas, "right", {430, -120, 0}, {420, 60}, "Right aligned 1,234,567", 28, TextAlign::MiddleRight,
          {1, 1, 1, 0.6f});

    Node* buttonNode = Box(canvas, "button", {0, -260, 0}, {260, 80}, {0.9f, 0.7f, 0.1f, 1});
    auto* button = buttonNode->AddComponent<CountingButton>();
    Text* buttonLabel = Label(buttonNode, "Text", {0, 0, 0}, {260, 80}, "Click me", 30,
                              TextAlign::MiddleCenter, {0.1f, 0.1f, 0.1f, 1}, true);
    int clicks = 0;
    button->AddClickListener([&] {
        ++clicks;
        Log::Info("demo: button clicked " + std::to_string(clicks));
        buttonLabel->SetText("Clicked " + std::to_string(clicks));
    });

    // The reference layout is 1366 x 768; narrower screens shrink the canvas to fit the width.
    // Prints the button's place whenever the screen size changes, for tests that resize the window.
    Vec2 fitted{};
    auto fit = [&] {
        const Vec2 s = scene.GetScreenSize();
        if (s == fitted)
            return;
        fitted = s;
        const float visibleWidth = s.y > 0 ? s.x * 768.0f / s.y : 1366.0f;
        const float k = visibleWidth < 1366.0f ? visibleWidth / 1366.0f : 1.0f;
        canvas->SetLocalScale({k, k, 1});
        const Vec2 centre = scene.WorldToScreen(buttonNode->GetWorldPosition());
        std::printf("button %d %d\n", static_cast<int>(centre.x), static_cast<int>(centre.y));
        std::fflush(stdout);
    };
    fit();

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double reachedAt = -1;
    for (long frame = 0;; ++frame) {
        if (!backend.PumpEvents(scene))
            break;
        fit();
        if (opt.animate)
            turned->SetLocalEuler({0, std::fmod(turned->GetLocalEuler().y + 2.0f, 360.0f), 0});
        if (opt.syntheticTap && frame == 5) {
            PushTap(scene.WorldToScreen(buttonNode->GetWorldPosition()), backend.GetScreenSize());
        }
        scene.Step();
        backend.Present(scene);
        if (!opt.screenshot.empty() && frame == 3) {
            const bool ok = backend.Screenshot(scene, opt.screenshot);
            std::printf("screenshot %s %s\n", opt.screenshot.c_str(), ok ? "ok" : "failed");
            return ok ? 0 : 1;
        }
        if (opt.expectClicks >= 0) {
            if (clicks > opt.expectClicks || button->downs > opt.expectClicks) {
                std::printf("clicks %d, presses %d, expected %d\n", clicks, button->downs, opt.expectClicks);
                return 1;
            }
            if (clicks == opt.expectClicks && reachedAt < 0)
                reachedAt = elapsed();
            // Half a second more after the last expected click, to see a tap counted twice.
            if (reachedAt >= 0 && elapsed() - reachedAt > 0.5) {
                std::printf("clicks %d\n", clicks);
                return 0;
            }
            if (elapsed() > opt.timeout) {
                std::printf("timeout: clicks %d, expected %d\n", clicks, opt.expectClicks);
                return 1;
            }
        }
        if (opt.frames >= 0 && frame + 1 >= opt.frames)
            break;
        backend.WaitNextTick(scene.GetTargetFrameRate());
    }
    std::printf("presents %ld\n", backend.GetPresentCount());
    return 0;
}
