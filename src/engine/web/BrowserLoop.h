#pragma once
// The browser's main loop: the page calls RunFrame once per animation frame (emscripten_set_main_loop)
// and pauses while the scene is quiet; any input, a resize, a page shown again or an answer of the
// network resumes it (the page's script calls tablora_wake). Never returns: the browser owns the loop,
// and main's objects stay alive under it.
//
// Test builds also answer the page's test hooks: window.tablora.run(LINE) runs one script line,
// window.tablora.nodeRect(PATH) gives a node's rectangle, and a script given on the command line (the
// page's ?script=FILE) sets document.title to "script: ok" or "script: failed: <line and reason>".
namespace engine {

class Backend;
class Scene;
class ScriptRunner;

// script: the runner the game registered its commands with; scripted: whether it holds a script to run.
[[noreturn]] void RunBrowserLoop(Backend& backend, Scene& scene, ScriptRunner& script, bool scripted);

} // namespace engine
