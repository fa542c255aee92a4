#pragma once
// A stop without a click: halting a mixer channel cuts its sound in the middle of a wave, an audible tick.
// Every channel SdlAudio plays on carries this effect; stopping a sound releases it instead of halting it:
// the effect brings the channel's samples down to silence over RELEASE_SECONDS (about 8 ms, on the audio
// thread, sample by sample), and the channel is halted once it is silent.
#include <atomic>
#include <cstdint>

namespace engine {

class SdlAudioRamp {
public:
    static constexpr float RELEASE_SECONDS = 0.008f;

    // On a channel that has just started playing (after any effect that makes its samples).
    void Attach(int channel, int rate);
    // Starts the fade to silence.
    void Release() { mReleasing.store(true); }
    // The fade has ended: the channel may be halted without a click.
    bool IsSilent() const { return mSilent.load(); }

    // The effect's step on interleaved 16-bit samples (exposed for tests).
    void Process(int16_t* samples, int frames, int channels);

private:
    std::atomic<bool> mReleasing{false};
    std::atomic<bool> mSilent{false};
    float mGain = 1.0f; // audio thread only, once attached
    float mStep = 1.0f / 353;
};

} // namespace engine
