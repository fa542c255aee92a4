#pragma once
// SDL_image, opened with dlopen on its first use instead of linked: its codec libraries (JPEG, TIFF, WebP
// and theirs) are mapped at every start otherwise, and a start whose sprites all have their quick forms
// (QOI, XRGB BMP, decoded by the backend itself) never needs it; it reads a sprite that has none, and
// writes screenshots. As for the mixer (SdlMixerLibrary), SdlImageLibrary.cpp defines the functions the
// backend calls under their own names. IMG_Load and IMG_SavePNG open the library first (a failure is
// tried again next time) and without it fail with SDL's error saying why.
#include <string>

namespace engine {

class SdlImageLibrary {
public:
    static constexpr const char* kDefaultName = "libSDL2_image-2.0.so.0";

    static bool Load(std::string& error);
    static bool IsLoaded();
};

} // namespace engine
