#pragma once
// What the game asks of the application: quit, target frame rate, screen size, opening a URL.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Application {
public:
    static void Quit();
    static void SetTargetFrameRate(int fps);
    static int GetTargetFrameRate();
    static int GetScreenWidth();
    static int GetScreenHeight();
    static void OpenURL(const std::string& url);
    // A phone or tablet build (its screen is fitted once; a desktop window may be resized at any time).
    static bool IsMobilePlatform();
    // Set by the app to its backend's opener.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
};

} // namespace engine
