#pragma once
// Fills the platform registry for the chosen backend: the purchase store (the desktop store, or in test
// builds the scripted one), the HTTP client, the URL opener (SDL's in a window, a recording one when
// headless) and the settings of the build, with the test-build overrides of the options applied.
#include <memory>
#include <string>

#include "Options.h"
#include "engine/platform/Platform.h"

namespace engine {
class ScriptRunner;
}

// Returns false with a message in error when a setting is unusable.
bool SetUpPlatform(const Options& options, engine::Platform& platform, std::string& error);
// Script commands of the platform services: "purchase success|fail|cancel" (scripted store) and
// "expect opened URL" (headless URL opener).
void AddPlatformScriptCommands(engine::ScriptRunner& script, engine::Platform& platform);
