#include "engine/loop/FrameLoop.h"

#include "engine/core/Scene.h"
#include "engine/platform/Backend.h"
#include "engine/script/ScriptRunner.h"

namespace engine {

namespace {
// No script: a quiet scene may sleep as long as no input comes (the backend still wakes now and then).
constexpr double kIdleForever = 1e9;
} // namespace

FrameStep RunFrame(Backend& backend, Scene& scene, ScriptRunner* script) {
    FrameStep step;
    if (!backend.PumpEvents(scene) || scene.IsQuitRequested()) {
        step.stop = true;
        return step;
    }
    // The script runs after the frame's step, so its first line sees the table started.
    scene.Step();
    if (script) {
        const auto s = script->Tick(scene, &backend);
        if (s == ScriptRunner::Status::Failed) {
            step.stop = true;
            step.status = 1;
            step.failure = script->GetFailure();
            return step;
        }
        if (s == ScriptRunner::Status::Passed) {
            step.stop = true;
            return step;
        }
    }
    backend.Present(scene);
    // Nothing moves until the next input: the loop may sleep for it instead of ticking. A script sleeps
    // only inside a wait, and no longer than the wait has left.
    const double idle = script ? script->GetIdleAllowance() : kIdleForever;
    step.idleAllowance = idle > 0 && scene.IsQuiet() ? idle : 0;
    return step;
}

} // namespace engine
