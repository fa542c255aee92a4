#pragma once
// The popups' part of the game's start-up: their component types for scene files, and the script
// command "expect msgbox TITLE | TEXT" (the message box is shown with those texts; "\n" in TEXT is the
// line break).
namespace engine {
class ComponentRegistry;
class ScriptRunner;
} // namespace engine

void RegisterPopupComponents(engine::ComponentRegistry& registry);
void AddPopupScriptCommands(engine::ScriptRunner& script);
