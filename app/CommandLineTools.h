#pragma once
// The options that print something and exit instead of starting the game: --advise, --house-edge,
// --stats, --fairness-log, --verify-round. The readers of the saves check their seal as the game does.
#include <functional>
#include <string>

#include "Options.h"

bool HasCommandLineTool(const Options& options);
// Runs the one tool asked for; the exit status (0 done, 1 a failed check or unreadable data, 2 bad input).
int RunCommandLineTool(const Options& options, const std::function<std::string()>& dataDir);
