#pragma once
// A sprite: one PNG of the packaged assets. Art is authored at 2x, so the logical size is half the pixels.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;           // file name without extension ("SA", "back")
    std::string resourcePath;   // "Blackjack/gamesprite/card/SA"
    std::filesystem::path file; // the PNG on disk
    int pixelWidth = 0, pixelHeight = 0;
    float width = 0, height = 0; // logical size in reference-layout units
    // The backend's texture, made on first draw.
    mutable std::shared_ptr<void> texture;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
