// Starting the sound: not before the first frame is on screen. The mixer library (and its codec libraries)
// is opened on a helper thread from the first present on; the frame that finds it done opens the audio
// subsystem and the card and hands the scene's sounds over (SdlDeferredAudio). Without a card or without
// the library the game plays silently, as before.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlDeferredAudio.h"
#include "engine/sdl/SdlMixerLibrary.h"
#include "engine/sdl/SdlX11Workarounds.h"

namespace engine {

AudioDevice* SdlBackend::GetAudio() {
    return mAudio.get();
}

AudioDevice* SdlBackend::GetPlayingAudio() const {
    return mAudio ? mAudio->Real() : nullptr;
}

void SdlBackend::StartMixerLoad() {
    if (mSoundStarted || mMixerLoad.joinable())
        return;
#ifdef __EMSCRIPTEN__
    // Linked in the browser build, and no threads there: ready at once.
    mMixerLoadDone.store(true, std::memory_order_release);
    return;
#endif
    mMixerLoad = std::thread([this] {
        std::string error; // reported by the card's opening, which tries once more
        SdlMixerLibrary::Load(error);
        mMixerLoadDone.store(true, std::memory_order_release);
    });
}

void SdlBackend::StartSoundWhenLoaded() {
    if (!mSoundStarted && mMixerLoadDone.load(std::memory_order_acquire))
        StartSound();
}

void SdlBackend::StartSound() {
    if (mSoundStarted || !mAudio)
        return;
    if (mMixerLoad.joinable())
        mMixerLoad.join();
    mSoundStarted = true;
    auto audio = std::make_unique<SdlAudio>();
    std::string audioError;
    bool sound = false;
    {
        sdl::QuietStderr quiet;
        sound = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!sound)
            audioError = std::string("cannot initialise audio: ") + SDL_GetError();
        sound = sound && audio->Open(&audioError);
        // Without a device SDL's audio layer has nothing to do, but its device-watch thread would go on
        // probing (and ALSA printing) in the background: stop it while stderr is still quiet.
        if (!sound) {
            audio.reset();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (sound) {
        mAudio->Attach(std::move(audio));
    } else {
        // Clips then "play" for their length on the clock, so the game runs the same without sound.
        Log::Info("SDL: no sound device (" + audioError + "), playing silently");
        mAudio->Attach(std::make_unique<HeadlessAudio>());
        mAudioFallback = true;
    }
}

} // namespace engine
