#pragma once
// Audio through SDL_mixer: every voice owns one mixer channel for its main clip (music is a chunk on a
// channel too, so two tunes can cross-fade on two voices). One-shots never take the voice's channel: each
// plays on a free extra channel that the voice tracks, so a one-shot does not cut the main clip and Play
// does not cut a one-shot, while Stop, Pause and Resume act on both. Channels are polled (Mix_Playing), no
// Mix_ChannelFinished callback, because that runs on the audio thread.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public AudioDevice {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound card (SDL's audio subsystem must be initialised); false if there is none, with the
    // reason in *error (or logged, without one).
    bool Open(std::string* error = nullptr);
    bool IsOpen() const { return mOpen; }

    int CreateVoice() override;
    void ReleaseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(int voice, const AudioClip& clip, float volume) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    // Main clip only; a one-shot keeps the volume it started with.
    void SetVolume(int voice, float volume) override;
    // Takes effect at the next Play: SDL_mixer cannot change the loop count of a playing chunk.
    void SetLoop(int voice, bool loop) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;

    // Mixer channels in use by one-shots of a voice (tests).
    int GetOneShotChannelCount(int voice) const;

private:
    struct Voice {
        bool used = false;
        int channel = -1;
        std::vector<int> oneShots;
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    Mix_Chunk* Chunk(const AudioClip& clip);
    int FreeChannel();
    void DropFinishedOneShots(Voice& v);

    bool mOpen = false;
    int mChannels = 0;
    std::vector<bool> mChannelTaken; // by a voice's main clip or a tracked one-shot
    std::vector<Voice> mVoices;
    // Chunks are made for this device's sample format; a clip decoded by another device is decoded again.
    std::shared_ptr<int> mToken = std::make_shared<int>(0);
};

} // namespace engine
