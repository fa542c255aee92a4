#pragma once
// A component that plays audio clips on one voice of the scene's audio device: play, one-shot, stop,
// pause, loop flag, volume and playing state.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioDevice;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    void SetClip(AudioClipPtr clip) { mClip = std::move(clip); }
    const AudioClipPtr& GetClip() const { return mClip; }
    void SetLoop(bool loop);
    bool GetLoop() const { return mLoop; }
    void SetVolume(float volume);
    float GetVolume() const { return mVolume; }

    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // True while a clip plays (a paused source does not count as playing).
    bool IsPlaying() const;
    bool IsPaused() const;

private:
    AudioDevice* Device();
    AudioClipPtr mClip;
    bool mLoop = false;
    float mVolume = 1.0f;
    int mVoice = -1;
    AudioDevice* mDevice = nullptr;
};

} // namespace engine
