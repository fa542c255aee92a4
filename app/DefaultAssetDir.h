#pragma once
// Where the packaged assets are when no --assets is given.
#include <string>

// exeDir/assets when it exists (a build tree), else the installed layout's folder relative to the binary
// (<prefix>/bin/tablora -> <prefix>/share/tablora/assets) when that exists; exeDir/assets otherwise, so
// the missing-asset errors name the build tree's place.
std::string DefaultAssetDir(const std::string& exeDir);
