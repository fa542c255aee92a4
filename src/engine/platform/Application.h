#pragma once
// What the game asks of the application: quit, target frame rate, screen size, opening a URL.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Application {
public:
    // Ends the game: the frame loop stops after the current frame and shuts down in order. Saves write
    // through, so nothing is lost.
    static void Quit();
    static void SetTargetFrameRate(int fps);
    static int GetTargetFrameRate();
    static int GetScreenWidth();
    static int GetScreenHeight();
    // Opens a web address with the platform's URL opener (Platform::Urls()). False, logged, when there is
    // none or it cannot open it: then tell the player the address.
    static bool OpenURL(const std::string& url);
    // A phone or tablet build (its screen is fitted once; a desktop window may be resized at any time).
    static bool IsMobilePlatform();
};

} // namespace engine
