#pragma once
// A sprite: one PNG of the packaged assets, usually with the same pixels next to it in a form that is quicker
// to load. Art is authored at 2x, so the logical size is half the pixels.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;           // file name without extension ("SA", "back")
    std::string resourcePath;   // "Blackjack/gamesprite/card/SA"
    std::filesystem::path file; // the PNG on disk
    // The same pixels as QOI, or for opaque art as a 32-bit BMP in the window's layout; empty when there
    // is none (or it did not match the PNG). Backends load it first and fall back to `file`.
    std::filesystem::path fastFile;
    int pixelWidth = 0, pixelHeight = 0;
    float width = 0, height = 0; // logical size in reference-layout units
    // The backend's textures, made on first draw: the whole image, and one at half its size for where it
    // is shown that small.
    mutable std::shared_ptr<void> texture;
    mutable std::shared_ptr<void> halfTexture;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
