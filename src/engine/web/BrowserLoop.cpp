#include "engine/web/BrowserLoop.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Backend.h"
#include "engine/script/ScriptRunner.h"

extern "C" void tablora_wake();

namespace engine {

namespace {

struct Loop {
    Backend* backend = nullptr;
    Scene* scene = nullptr;
    ScriptRunner* script = nullptr;
    enum class Running { None, File, Line } running = Running::None;
    bool paused = false;
    bool presented = false;
};
Loop gLoop;
constexpr int kQuietWakeMs = 1000;

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, tablora_script_ended, (int ok, const char* text), {
    if (Module.tabloraScriptEnded) Module.tabloraScriptEnded(ok !== 0, UTF8ToString(text));
});
EM_JS(void, tablora_game_ended, (), {
    if (Module.tabloraGameEnded) Module.tabloraGameEnded();
});
EM_JS(void, tablora_first_frame_presented, (), {
    if (Module.tabloraFirstFramePresented) Module.tabloraFirstFramePresented();
});
// What a round would make on first use (every sprite's texture, every sound's decoding: a PNG or an Ogg
// decoded in wasm is tens of ms on a phone) is made in the browser's idle time after the first frame, a
// few ms at a time, outside the animation frames. Sounds wait for the sound device (a minute at most:
// with the sound off it may never open).
EM_JS(void, tablora_prepare_in_idle_time, (), {
    var later = typeof requestIdleCallback === "function" ? requestIdleCallback : function (f) { return setTimeout(f, 50); };
    var waits = 0;
    (function step() {
        var left = Module._tablora_prepare_ahead ? Module._tablora_prepare_ahead() : 0;
        if (left === 1) later(step);
        else if (left === 2 && ++waits <= 60) setTimeout(step, 1000);
    })();
});
// The scene's idle work (Scene::AddIdleWork), asked for after every frame and done in the browser's idle
// time, a piece at a time while the idle period lasts.
EM_JS(void, tablora_ask_idle_work, (), {
    if (Module.tabloraIdleAsked) return;
    Module.tabloraIdleAsked = true;
    var later = typeof requestIdleCallback === "function" ? requestIdleCallback : function (f) { return setTimeout(f, 50); };
    later(function step(deadline) {
        var more = Module._tablora_idle_work();
        while (more && deadline && deadline.timeRemaining() > 2) more = Module._tablora_idle_work();
        if (more) later(step);
        else Module.tabloraIdleAsked = false;
    });
});
// clang-format on

// Info lines are written after the frame that logged them, in a task of their own: a line to the
// console is a few ms of a throttled phone's frame (a round's settlement logs two). An error is written
// at once, after what waits, so nothing is lost should the game stop right after it.
std::string gLogLines;
void FlushLog(void*) {
    std::fwrite(gLogLines.data(), 1, gLogLines.size(), stderr);
    std::fflush(stderr);
    gLogLines.clear();
}
void LogAfterTheFrame(LogLevel level, std::string_view line) {
    const bool first = gLogLines.empty();
    gLogLines.append(level == LogLevel::Error ? "[error] " : "[info] ").append(line).push_back('\n');
    if (level == LogLevel::Error)
        FlushLog(nullptr); // a task already asked for finds nothing to write
    else if (first)
        emscripten_async_call(FlushLog, nullptr, 0);
}

void Frame() {
    ScriptRunner* script = gLoop.running == Loop::Running::None ? nullptr : gLoop.script;
    const FrameStep step = RunFrame(*gLoop.backend, *gLoop.scene, script);
    if (step.stop && script) {
        const bool ok = step.status == 0;
        const bool file = gLoop.running == Loop::Running::File;
        gLoop.running = Loop::Running::None;
        tablora_script_ended(ok ? 1 : 0, ok ? "ok" : step.failure.c_str());
        if (!file)
            return; // a line of the page's console: the game goes on
        // A whole script ends the run as on the desktop, but the page stays: keep drawing.
        return;
    }
    if (step.stop) {
        FlushLog(nullptr);
        emscripten_cancel_main_loop();
        tablora_game_ended();
        return;
    }
    tablora_ask_idle_work();
    if (!gLoop.presented) {
        gLoop.presented = true; // a frame that did not stop was drawn
        tablora_first_frame_presented();
        tablora_prepare_in_idle_time();
    }
    if (step.idleAllowance > 0 && gLoop.running == Loop::Running::None) {
        // What the desktop does before it sleeps, without the sleep: the backend's bookkeeping of a quiet
        // spell, which also closes the sound device after a second of silence (the browser's audio
        // callback would otherwise keep the page busy).
        gLoop.backend->WaitForInput(gLoop.scene->GetTargetFrameRate(), 0);
        gLoop.paused = true;
        emscripten_pause_main_loop();
        // Look again in a while, as the desktop's sleep wakes now and then.
        emscripten_async_call([](void*) { tablora_wake(); }, nullptr, kQuietWakeMs);
    }
}
#endif

} // namespace

void RunBrowserLoop(Backend& backend, Scene& scene, ScriptRunner& script, bool scripted) {
    gLoop.backend = &backend;
    gLoop.scene = &scene;
    gLoop.script = &script;
    gLoop.running = scripted ? Loop::Running::File : Loop::Running::None;
#ifdef __EMSCRIPTEN__
    Log::SetSink(LogAfterTheFrame);
    // 0: the browser's animation frames pace the loop; true: main's objects stay as they are.
    emscripten_set_main_loop(Frame, 0, true);
#endif
    std::abort(); // not reached
}

} // namespace engine

extern "C" {

#ifdef __EMSCRIPTEN__
EMSCRIPTEN_KEEPALIVE void tablora_wake() {
    if (engine::gLoop.paused) {
        engine::gLoop.paused = false;
        emscripten_resume_main_loop();
    }
}
#endif

#ifdef __EMSCRIPTEN__
// One piece of PrepareAhead (about 4 ms of work): 0 done, 1 more to do, 2 the rest must wait (the sound
// device opens after the first frame).
EMSCRIPTEN_KEEPALIVE int tablora_prepare_ahead() {
    return engine::gLoop.backend ? static_cast<int>(engine::gLoop.backend->PrepareAhead(0.004)) : 0;
}

// One piece of each of the scene's idle works: 1 while any has more left.
EMSCRIPTEN_KEEPALIVE int tablora_idle_work() {
    return engine::gLoop.scene && engine::gLoop.scene->RunIdleWork() ? 1 : 0;
}

// Text the page's field took (typed, pasted, or a finished composition of the phone's keyboard), for the
// focused input field.
EMSCRIPTEN_KEEPALIVE void tablora_type_text(const char* text) {
    if (engine::gLoop.scene && text && *text)
        engine::gLoop.scene->QueueText(text);
    tablora_wake();
}
#endif

#if defined(__EMSCRIPTEN__) && defined(TABLORA_TESTING)
// One line of the script language; the page hears the result through Module.tabloraScriptEnded.
EMSCRIPTEN_KEEPALIVE int tablora_run_line(const char* line) {
    if (!engine::gLoop.script || engine::gLoop.running != engine::Loop::Running::None)
        return 0;
    engine::gLoop.script->LoadText(line);
    engine::gLoop.running = engine::Loop::Running::Line;
    tablora_wake();
    return 1;
}

// How many frames the backend has drawn and presented so far (the page tests count a deal's frames).
EMSCRIPTEN_KEEPALIVE double tablora_present_count() {
    return engine::gLoop.backend ? static_cast<double>(engine::gLoop.backend->GetPresentCount()) : -1;
}

// The node's rectangle in the canvas's drawing pixels, as x y w h; empty when there is no such node.
EMSCRIPTEN_KEEPALIVE const char* tablora_node_rect(const char* path) {
    static std::string out;
    out.clear();
    if (!engine::gLoop.script || !engine::gLoop.scene)
        return out.c_str();
    engine::Node* node = engine::gLoop.script->Resolve(*engine::gLoop.scene, path);
    if (!node)
        return out.c_str();
    const auto [at, size] = engine::gLoop.scene->ScreenBounds(*node);
    out = std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(size.x) + " " +
          std::to_string(size.y);
    return out.c_str();
}
#endif
}
