#pragma once
// A sound of the packaged assets (WAV). The length is read from the file header, so the headless backend
// can play clips for their real duration without decoding them.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    std::string resourcePath;
    std::filesystem::path file;
    float length = 0; // seconds
    int frequency = 0;
    int channels = 0;
    // The backend's decoded sound, made on first play.
    mutable std::shared_ptr<void> data;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
