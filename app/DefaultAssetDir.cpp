#include "DefaultAssetDir.h"

#include <filesystem>

// The build passes the installed data folder relative to the installed binary's folder.
#ifndef TABLORA_INSTALLED_ASSETS
#define TABLORA_INSTALLED_ASSETS "../share/tablora/assets"
#endif

namespace fs = std::filesystem;

std::string DefaultAssetDir(const std::string& exeDir) {
    const fs::path beside = fs::path(exeDir) / "assets";
    std::error_code ec;
    if (fs::is_directory(beside, ec))
        return beside.string();
    const fs::path installed = (fs::path(exeDir) / TABLORA_INSTALLED_ASSETS).lexically_normal();
    if (fs::is_directory(installed, ec))
        return installed.string();
    return beside.string();
}
