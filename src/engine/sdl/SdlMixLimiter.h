#pragma once
// Headroom for the mixed output. SDL_mixer adds the channels into 16 bits and clamps each sum, so a round
// where every effect and a tune sound at once would clip. The channels are mixed 6 dB down (the mixer's
// master volume) and the post-mix brings the sum back up through a soft peak limiter: quiet passages come
// out as they went in, and the loudest moments are held just under full scale instead of being clipped.
#include <cstdint>

namespace engine {

class SdlMixLimiter {
public:
    // The gain taken off every channel before mixing and given back after it.
    static constexpr float HEADROOM = 2.0f;
    // Where the limiter holds peaks (about -0.5 dBFS) and where its gain starts to dip (-3 dBFS).
    static constexpr float CEILING = 0.944f;
    static constexpr float THRESHOLD = 0.708f;

    // Installs it on the open mixer; false (and nothing installed) unless the mixer is 16-bit.
    static bool Install();
    static void Uninstall();

    // The post-mix step on interleaved 16-bit samples (exposed for tests).
    void Process(int16_t* samples, int frames, int channels);
    int Channels() const { return mChannels; }

private:
    float mGain = 1.0f; // the limiter's gain, 1 when the mix is under the threshold
    int mRate = 44100;
    int mChannels = 2;
};

} // namespace engine
