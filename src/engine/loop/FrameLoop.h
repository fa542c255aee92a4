#pragma once
// One frame of the game, the same on every platform: input, the scene's step, the script's tick, the
// drawing. The desktop loop in app/ calls it and then sleeps; the browser's main loop calls it once per
// animation frame and pauses while the scene is quiet.
#include <string>

namespace engine {

class Backend;
class Scene;
class ScriptRunner;

struct FrameStep {
    bool stop = false;   // the game ends: quit, window closed, or the script passed or failed
    int status = 0;      // exit status when it stops (1: the script failed)
    std::string failure; // the script's failure text
    // How long the loop may sleep until the next input, in seconds; 0: tick again at the frame rate.
    double idleAllowance = 0;
};

// script may be null (no script running).
FrameStep RunFrame(Backend& backend, Scene& scene, ScriptRunner* script);

} // namespace engine
