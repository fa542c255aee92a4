#pragma once
// One channel of the sound manager: a wrapper around one audio source (on the manager's node, not owned)
// that remembers which sound it plays, since when, and runs linear volume fades on the wall clock.
#include <cstdint>
#include <functional>
#include <optional>

#include "G_UTIL/CMyTime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace SOUND_MANAGER {

// Called once when a sound ends by itself or by the end of a fade-out, with the sound's id.
using OnSoundCompletedCallback = std::function<void(int32_t soundId)>;

class CSoundSource {
public:
    // FADE_TO moves a playing sound to another volume and keeps it playing (a tune ducked under another).
    enum FADE_MODE : int32_t { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2, FADE_TO = 3 };

    static CSoundSource Create(engine::AudioSource* audio);

    int32_t GetSoundId() const { return mSoundId; }
    // The manager records the id of every sound it starts here (a play resets it to -1 first).
    void SetSoundId(int32_t soundId) { mSoundId = soundId; }
    bool IsEnabled() const { return mIsEnabled; }
    FADE_MODE GetFadeMode() const { return mFadeMode; }
    bool IsPlaying() const;

    void SetClip(engine::AudioClipPtr clip);
    void SetVolume(float volume);
    float GetPassedPlayTime() const;

    void SetFadeIn(float maxVolume, float fadeTime);
    void SetFadeOut(float fadeTime);
    // From the current volume to `volume` over fadeTime; the sound plays on at that volume.
    void SetFadeTo(float volume, float fadeTime);
    float GetVolume() const;

    void Play(engine::AudioClipPtr clip, float volume, bool loop, OnSoundCompletedCallback callback);
    void PlayFadeIn(engine::AudioClipPtr clip, float volume, bool loop, float fadeTime,
                    OnSoundCompletedCallback callback);
    void Play(float volume, bool loop, OnSoundCompletedCallback callback);
    void PlayEffect(int32_t soundId, engine::AudioClipPtr clip);
    // Ends the sound without calling its callback.
    void Stop();
    bool IsLooping() const { return mLooping; }
    // Hands over the current sound's callback (the channel keeps none).
    OnSoundCompletedCallback TakeCallback() { return std::move(mCallback); }
    void Pause();
    void Update();
    // While a fade runs or a sound that ends by itself plays (or has just ended and still has to call
    // back); a looping sound without a fade, a paused one and an idle channel need no frames.
    bool NeedsNextFrame() const;

private:
    void UpdateFadeIn();
    void UpdateFadeOut();
    void UpdateFadeTo();
    void Started();
    engine::AudioSource* Audio() const { return mAudio.Get(); }

    bool mIsEnabled = false;
    bool mLooping = false;
    int32_t mSoundId = -1;
    float mMaxVolume = 1;
    float mFadeFrom = 0; // the volume a FADE_TO started at
    engine::Handle<engine::AudioSource> mAudio;
    FADE_MODE mFadeMode = FADE_NONE;
    float mFadeTimeRev = 0;
    std::optional<G_UTIL::CMyTime> mTimeCheck;
    std::optional<G_UTIL::CMyTime> mStartTime;
    OnSoundCompletedCallback mCallback;
};

} // namespace SOUND_MANAGER
