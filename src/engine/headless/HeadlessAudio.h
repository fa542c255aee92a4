#pragma once
// Audio without a sound card: a voice "plays" its clip for the clip's length on the clock service, so
// sound completions happen at the right moment in tests and --headless runs.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class HeadlessAudio : public AudioDevice {
public:
    int CreateVoice() override;
    void ReleaseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(int voice, const AudioClip& clip, float volume) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;

    // For tests: what a voice plays now.
    struct VoiceState {
        bool used = false;
        std::string clip; // resource path of the main clip, empty if none
        float length = 0;
        bool loop = false;
        float volume = 1;
        bool playing = false; // Play called and not stopped
        bool paused = false;
        int64_t startTicks = 0;
        int64_t pausedAt = 0;
        int64_t pausedTotal = 0;
        int64_t oneShotEnd = 0; // ticks when the last one-shot ends
    };
    const VoiceState* GetVoice(int voice) const;
    // Every clip started (Play or one-shot), in order.
    const std::vector<std::string>& GetPlayLog() const { return mLog; }

private:
    VoiceState* Voice(int voice);
    std::vector<VoiceState> mVoices;
    std::vector<std::string> mLog;
};

} // namespace engine
