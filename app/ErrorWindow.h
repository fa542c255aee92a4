#pragma once
// Errors that stop the game before its table shows. Started from a desktop menu nobody reads stderr, so
// a windowed start also shows them in a message window (when a display is there to show it on).
#include <string>

// Logs text as an error and, unless headless, shows it in a message window titled "Tablora" and waits
// until the player closes it.
void ReportStartError(const std::string& text, bool headless);
