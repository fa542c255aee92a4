#pragma once
// Registers the engine's own component types (UI, canvas scaler, audio source) under the names scene and
// template files use. Idempotent; called by whoever loads scenes (the game's start-up, test fixtures).
namespace engine {

void RegisterBuiltinComponents();

} // namespace engine
