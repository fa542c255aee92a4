#include "engine/sdl/SdlMixLimiter.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

SdlMixLimiter gLimiter; // touched by the audio thread only while installed

void SDLCALL PostMix(void* limiter, Uint8* stream, int len) {
    auto* l = static_cast<SdlMixLimiter*>(limiter);
    l->Process(reinterpret_cast<int16_t*>(stream), len / (2 * l->Channels()), l->Channels());
}

} // namespace

bool SdlMixLimiter::Install() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS)
        return false;
    Mix_SetPostMix(nullptr, nullptr); // under the mixer's lock: the audio thread is out of Process after it
    gLimiter = SdlMixLimiter{};
    gLimiter.mRate = rate;
    gLimiter.mChannels = std::max(1, channels);
    Mix_MasterVolume(static_cast<int>(MIX_MAX_VOLUME / HEADROOM));
    Mix_SetPostMix(&PostMix, &gLimiter);
    return true;
}

void SdlMixLimiter::Uninstall() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_MasterVolume(MIX_MAX_VOLUME);
}

void SdlMixLimiter::Process(int16_t* samples, int frames, int channels) {
    // The gain falls at once to what the loudest sample of a frame needs and recovers over about 60 ms;
    // between the threshold and the ceiling it bends smoothly, so a peak is rounded, not flattened.
    const float recover = 1.0f - std::exp(-1.0f / (0.06f * static_cast<float>(mRate)));
    constexpr int quietPeak = static_cast<int>(THRESHOLD * 32768 / HEADROOM);
    for (int f = 0; f < frames; ++f) {
        int16_t* frame = samples + static_cast<ptrdiff_t>(f) * channels;
        int loudest = 0;
        for (int c = 0; c < channels; ++c)
            loudest = std::max(loudest, std::abs(static_cast<int>(frame[c])));
        if (mGain == 1.0f && loudest <= quietPeak) {
            // Most of the time: under the threshold at full gain, the headroom given back is a plain
            // doubling (what the float path below gives, without its per-sample rounding; the browser
            // mixes on the page's main thread).
            static_assert(HEADROOM == 2.0f);
            for (int c = 0; c < channels; ++c)
                frame[c] = static_cast<int16_t>(frame[c] * 2);
            continue;
        }
        const float peak = static_cast<float>(loudest) * HEADROOM / 32768.0f;
        float want = 1.0f;
        if (peak > THRESHOLD) {
            // soft knee: the level above the threshold is squeezed into the space left under the ceiling
            const float over = (peak - THRESHOLD) / (CEILING - THRESHOLD);
            const float out = THRESHOLD + (CEILING - THRESHOLD) * std::tanh(over);
            want = out / peak;
        }
        mGain = want < mGain ? want : mGain + (want - mGain) * recover;
        const float g = mGain * HEADROOM;
        for (int c = 0; c < channels; ++c) {
            const float y = std::clamp(frame[c] * g, -32768.0f, 32767.0f);
            frame[c] = static_cast<int16_t>(std::lround(y));
        }
    }
}

} // namespace engine
