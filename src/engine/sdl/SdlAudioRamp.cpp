/*
 * Multiplies a channel's samples by a gain that falls in a straight line once a release is asked
 * for. Attach resets the state and registers the mixer callback, which hands each buffer to
 * Process on the audio thread; atomic flags carry the request in and the silent state out.
 */
#include "engine/sdl/SdlAudioRamp.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void SDLCALL RampEffect(int, void* stream, int len, void* ramp) {
    int channels = 2;
    Mix_QuerySpec(nullptr, nullptr, &channels);
    channels = std::max(1, channels);
    static_cast<SdlAudioRamp*>(ramp)->Process(static_cast<int16_t*>(stream), len / (2 * channels), channels);
}

} // namespace

void SdlAudioRamp::Attach(int channel, int rate) {
    // The channel was halted or has just started: the mixer does not run this effect yet.
    mReleasing.store(false);
    mSilent.store(false);
    mGain = 1.0f;
    // At 44100 Hz the fade lasts 0.008 * 44100 = 352.8 frames, so the gain drops by about 1/353
    // per frame; the lower bound of 1 avoids dividing by zero.
    mStep = 1.0f / std::max(1.0f, RELEASE_SECONDS * static_cast<float>(rate));
    Mix_RegisterEffect(channel, &RampEffect, nullptr, this);
}

void SdlAudioRamp::Process(int16_t* samples, int frames, int channels) {
    if (!mReleasing.load(std::memory_order_relaxed))
        return;
    for (int f = 0; f < frames; ++f) {
        mGain = std::max(0.0f, mGain - mStep);
        for (int c = 0; c < channels; ++c) {
            int16_t& s = samples[static_cast<ptrdiff_t>(f) * channels + c];
            s = static_cast<int16_t>(std::lround(s * mGain));
        }
    }
    if (mGain <= 0.0f)
        mSilent.store(true);
}

} // namespace engine
