#pragma once
// The game's own script commands: expect credit, expect state, expect bet and, in test builds, shoe,
// set credit and demo.
namespace engine {
class ScriptRunner;
}

void AddGameScriptCommands(engine::ScriptRunner& script);
