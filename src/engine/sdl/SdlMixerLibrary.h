#pragma once
// SDL_mixer, opened with dlopen when sound starts instead of linked: the mixer brings a dozen codec
// libraries (MIDI synthesis, tracker modules, MP3, FLAC, Opus, Vorbis) that the packaged WAV sounds never
// use, and mapping them is a share of every start-up spent before the first frame. The game calls the
// mixer's functions by their own names as it would with the library linked: SdlMixerLibrary.cpp defines
// each function the backend uses and passes the call to the opened library. Opening the audio device
// opens the library first (once; a failure is tried again at the next opening); without it the device
// does not open, with SDL's error saying why, and the game plays silently. Any other mixer function
// called without the library does nothing and answers 0 (no chunk can exist without it).
// A mixer function newly used must be added to the list in SdlMixerLibrary.cpp (the link fails until it
// is).
#include <string>

namespace engine {

class SdlMixerLibrary {
public:
    static constexpr const char* kDefaultName = "libSDL2_mixer-2.0.so.0";

    // Opens the library and looks up every function; false with why in `error`. Safe on any thread (the
    // backend opens it on a helper thread while the first frames play).
    static bool Load(std::string& error);
    static bool IsLoaded();
    // The file Load opens (tests name one that is not there); takes effect at the next Load that opens.
    static void SetName(const std::string& name);
};

} // namespace engine
