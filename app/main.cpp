// Tablora: options, the backend (SDL2 window or headless), the scene, and the frame loop.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "CommandLineTools.h"
#include "DefaultAssetDir.h"
#include "ErrorWindow.h"
#include "Options.h"
#include "PlatformSetup.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedCurrent.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/script/ClickCounter.h"
#include "engine/script/ScriptRunner.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StorageSync.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserLoop.h"
#endif
#include "game/CGameSession.h"
#include "game/access/CAccessSettings.h"
#ifdef TABLORA_TESTING
#include "support/demo/CPresentationDemo.h"
#endif

namespace fs = std::filesystem;

namespace {
// Pieces of idle work done before one sleep at most: the rest waits for the next quiet spell.
constexpr int kIdlePieces = 16;

std::string ExeDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// The user's data folder, or empty with the reason. On Linux it is worked out here, not by
// SDL_GetPrefPath, which creates whatever its environment names: HOME="" would give a folder at the
// file system's root, and a relative XDG_DATA_HOME one under the current folder.
std::string DefaultDataDir(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    auto absolute = [](const char* v) { return v && v[0] == '/'; };
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (absolute(xdg))
        base = xdg; // a relative one is to be ignored, as the XDG rules say
    else if (absolute(home))
        base = std::string(home) + "/.local/share";
    else {
        why = home ? "HOME is \"" + std::string(home).substr(0, 80) + "\", not a folder's full path"
                   : "HOME is not set";
        return "";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/Tablora/Tablora/";
#else
    char* pref = SDL_GetPrefPath("Tablora", "Tablora");
    if (!pref) {
        why = SDL_GetError();
        return "";
    }
    std::string dir = pref;
    SDL_free(pref);
    return dir;
#endif
}
} // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!ParseOptions(argc, argv, opt, error)) {
        std::cerr << "tablora: " << error << "\n" << UsageText();
        return 2;
    }
    if (opt.help) {
        std::cout << UsageText();
        return 0;
    }
    if (opt.assetDir.empty())
        opt.assetDir = DefaultAssetDir(ExeDir()); // the tools that read saves check them with its key
    if (HasCommandLineTool(opt))
        return RunCommandLineTool(opt, [&] {
            std::string why;
            return opt.dataDir.empty() ? DefaultDataDir(why) : opt.dataDir;
        });
    if (!opt.logFile.empty() && !engine::Log::SetFile(opt.logFile))
        std::cerr << "tablora: cannot write log file " << opt.logFile << "\n";
    if (opt.dataDir.empty()) {
        std::string why;
        opt.dataDir = DefaultDataDir(why);
        if (opt.dataDir.empty()) {
            ReportStartError("no data folder (" + why + "); use --data-dir DIR", opt.headless);
            return 1;
        }
    }

    // Every process-wide current object below is installed by a scoped owner, so each return takes
    // back exactly what was installed before it.
    engine::ManualClock manualClock;
    engine::SystemClock systemClock;
    engine::ScopedClock clockScope(opt.headless ? static_cast<engine::Clock&>(manualClock) : systemClock);
    std::unique_ptr<engine::Backend> backend;
    if (opt.headless) {
        backend = std::make_unique<engine::HeadlessBackend>(manualClock);
    } else {
        auto sdl = std::make_unique<engine::SdlBackend>();
        sdl->SetClock(&systemClock);
        backend = std::move(sdl);
    }
    engine::BackendOptions bopt;
    bopt.width = opt.width;
    bopt.height = opt.height;
    bopt.assetDir = opt.assetDir;
    if (!backend->Init(bopt))
        return 1;
    // Only once the game can run: a start refused for want of a display leaves nothing behind.
    std::error_code ec;
    fs::create_directories(opt.dataDir, ec);
    if (engine::StorageSync::IsWrittenBack(opt.dataDir))
        engine::FileSystem::SetHeldInMemory(opt.dataDir, engine::StorageSync::AskWriteBack);

    engine::ScriptRunner script;
    if (!opt.script.empty() && !script.LoadFile(opt.script, error)) {
        std::cerr << "tablora: " << error << "\n";
        return 2;
    }

    // The game's session outlives the scene, whose popups and table still reach its pieces as they go.
    CGameSession session(GameStartup{opt.dataDir, &script, opt.traceSaves});
    CAccessSettings::SetSystemReducedMotion(opt.calmMotion);
    if (session.IsHeldElsewhere()) {
        // One data folder has one writer; a second game would play on without keeping anything.
        ReportStartError("another Tablora is running on the data folder " + opt.dataDir +
                             "; close it first, or start this one with another --data-dir",
                         opt.headless);
        return 1;
    }
    engine::Scene scene;
    engine::ScopedCurrent<engine::Scene> sceneScope(&scene);
    scene.SetAudio(backend->GetAudio());
    scene.SetScreenSize(backend->GetScreenSize());
    engine::ResourceLoader resources(opt.assetDir);
    engine::ScopedCurrent<engine::ResourceLoader> resourcesScope(&resources);
    // Platform services: destroyed before the scene they poll (declared after it).
    engine::Platform platform;
    if (!SetUpPlatform(opt, platform, error)) {
        std::cerr << "tablora: " << error << "\n";
        return 1;
    }
    engine::ScopedCurrent<engine::Platform> platformScope(&platform);
    platform.AttachTo(scene);
    // The browser stores a save a moment after it is written: its answer comes on a later frame.
    scene.AddPoller([] {
        engine::SettingsStore* store = engine::SettingsStore::Current();
        return store && store->Poll();
    });
    AddPlatformScriptCommands(script, platform);
#ifdef TABLORA_TESTING
    engine::RegisterTestComponents();
    CPresentationDemo::Install(script);
#endif
    const bool sceneFile = opt.scene.size() > 5 && opt.scene.substr(opt.scene.size() - 5) == ".json";
    if (!(sceneFile ? engine::SceneLoader::LoadSceneFile(opt.scene, scene, resources)
                    : engine::SceneLoader::LoadScene(opt.scene, scene, resources)))
        return 1;

    int status = 0;
#ifdef __EMSCRIPTEN__
    engine::RunBrowserLoop(*backend, scene, script, !opt.script.empty()); // never returns
#endif
    engine::ScriptRunner* running = opt.script.empty() ? nullptr : &script;
    for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        const engine::FrameStep step = engine::RunFrame(*backend, scene, running);
        if (step.stop) {
            if (step.status != 0)
                std::cerr << step.failure << "\n";
            status = step.status;
            break;
        }
        if (step.idleAllowance > 0) {
            // Nothing moves: what a later frame would do is done before the sleep.
            for (int piece = 0; piece < kIdlePieces && scene.RunIdleWork(); ++piece) {
            }
            script.PassTime(backend->WaitForInput(scene.GetTargetFrameRate(), step.idleAllowance));
        } else
            backend->WaitNextTick(scene.GetTargetFrameRate());
    }
    if (status == 0 && !opt.script.empty() && script.GetStatus() == engine::ScriptRunner::Status::Running) {
        std::cerr << "script not finished when the game stopped\n";
        status = 1;
    }
    return status;
}
