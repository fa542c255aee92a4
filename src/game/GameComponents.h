#pragma once
// Start-up of the game around the engine: registers the components that scene files name, opens the
// settings store in the data folder, installs the game manager's steps and the game's script commands.
#include <string>

namespace engine {
class ScriptRunner;
}

struct GameStartup {
    std::string dataDir;
    engine::ScriptRunner* script = nullptr; // may be null
};

void RegisterGameComponents();
// False when another running game holds the data folder (logged): this one must not start.
bool StartGame(const GameStartup& startup);
// Releases what StartGame opened.
void StopGame();
