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
// Script commands of the platform services: "expect opened URL" (headless URL opener) and, in test
// builds, "purchase success|fail|cancel" (how the scripted store answers the next purchase) and
// "store purchase NAME" (starts a purchase of the product of that name, as the shop would).
void AddPlatformScriptCommands(engine::ScriptRunner& script, engine::Platform& platform);
