// SdlAudio: closing the sound card in silence and opening it again for the next sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlMixLimiter.h"

namespace engine {

double SdlAudio::SuspendWhenSilent(double graceSeconds) {
    constexpr double never = 1e9;
    if (!mOpen)
        return never;
    ReapReleased();
    const auto now = std::chrono::steady_clock::now();
    if (Mix_Playing(-1) > 0) { // paused channels count: they hold their sound
        mSilent = false;
        return graceSeconds;
    }
    if (!mSilent) {
        mSilent = true;
        mSilentSince = now;
    }
    const double silentFor = std::chrono::duration<double>(now - mSilentSince).count();
    if (silentFor < graceSeconds)
        return graceSeconds - silentFor;
    Suspend();
    return never;
}

void SdlAudio::Suspend() {
    Mix_QuerySpec(&mFrequency, &mFormat, &mChannelCount);
    Mix_HaltChannel(-1);
    for (auto& r : mReleased)
        mChannelTaken[r.channel] = false;
    mReleased.clear();
    Mix_CloseAudio();
    mOpen = false; // every mixer call is skipped until WakeForSound opens it again
    mSuspended = true;
    mSilent = false;
    // Nothing plays: one-shot channels are free again; each voice keeps its main channel.
    for (auto& v : mVoices) {
        for (int ch : v.oneShots)
            mChannelTaken[ch] = false;
        v.oneShots.clear();
        v.paused = false;
    }
}

void SdlAudio::WakeForSound() {
    mSilent = false; // a sound starts: the silence counts again from the next look
    if (!mSuspended)
        return;
    if (OpenMixer() != 0) {
        if (!mWakeFailed)
            Log::Error(std::string("SDL: cannot open the audio device again, playing silently: ") +
                       Mix_GetError());
        mWakeFailed = true;
        return;
    }
    mOpen = true;
    mSuspended = false;
    mWakeFailed = false;
    SdlMixLimiter::Install();
    Mix_AllocateChannels(mChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Chunks are decoded for the card's format: another format makes every clip decode again.
    if (frequency != mFrequency || format != mFormat || channels != mChannelCount)
        mToken = std::make_shared<int>(0);
}

} // namespace engine
