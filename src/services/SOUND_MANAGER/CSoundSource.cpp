/*
 * Plays one sound at a time on a borrowed audio source and steps its volume fades. Each play
 * method first runs Stop, then sets up the callback or id and the fade state, starts the source
 * and calls Started, which marks the channel enabled. Update then leaves a paused sound alone,
 * advances a running fade, or, once the source no longer plays, frees the channel and reports the
 * sound's id. The fades share one timer, rate and target volume, so starting a fade replaces the
 * one under way.
 */
#include "services/SOUND_MANAGER/CSoundSource.h"

namespace SOUND_MANAGER {

CSoundSource CSoundSource::Create(engine::AudioSource* audio) {
    CSoundSource s;
    s.mAudio = audio;
    return s;
}

bool CSoundSource::IsPlaying() const {
    const engine::AudioSource* a = Audio();
    return mIsEnabled && a && a->IsPlaying();
}

void CSoundSource::SetClip(engine::AudioClipPtr clip) {
    if (auto* a = Audio())
        a->SetClip(std::move(clip));
}

void CSoundSource::SetVolume(float volume) {
    if (auto* a = Audio())
        a->SetVolume(volume);
}

float CSoundSource::GetPassedPlayTime() const {
    // Stop leaves mStartTime set, so this still counts from the latest start after the sound has
    // ended; it is 0 only before the first start.
    return mStartTime ? mStartTime->GetPassedTime() : 0.0f;
}

void CSoundSource::SetFadeIn(float maxVolume, float fadeTime) {
    mMaxVolume = maxVolume;
    SetVolume(0);
    if (!mTimeCheck)
        mTimeCheck.emplace();
    mTimeCheck->Catch();
    // Stored as a rate so that progress is elapsed seconds times this: a fadeTime of 2 gives 0.5,
    // and after 1 s the fade is half done.
    mFadeTimeRev = 1.0f / fadeTime;
    mFadeMode = FADE_IN;
}

void CSoundSource::SetFadeOut(float fadeTime) {
    const engine::AudioSource* a = Audio();
    // Fades from the volume heard now, so cutting off a fade-in that has reached 0.4 descends from
    // 0.4 without a jump.
    mMaxVolume = a ? a->GetVolume() : 0.0f;
    if (!mTimeCheck)
        mTimeCheck.emplace();
    mTimeCheck->Catch();
    mFadeTimeRev = 1.0f / fadeTime;
    mFadeMode = FADE_OUT;
}

void CSoundSource::SetFadeTo(float volume, float fadeTime) {
    mFadeFrom = GetVolume();
    mMaxVolume = volume;
    if (!mTimeCheck)
        mTimeCheck.emplace();
    mTimeCheck->Catch();
    mFadeTimeRev = 1.0f / fadeTime;
    mFadeMode = FADE_TO;
}

float CSoundSource::GetVolume() const {
    const engine::AudioSource* a = Audio();
    return a ? a->GetVolume() : 0.0f;
}

void CSoundSource::Started() {
    mIsEnabled = true;
    // Cleared here, so the play methods must set mLooping after this call; PlayEffect doesn't,
    // which leaves a one-shot as not looping.
    mLooping = false;
    if (!mStartTime)
        mStartTime.emplace();
    mStartTime->Catch();
}

void CSoundSource::Play(engine::AudioClipPtr clip, float volume, bool loop,
                        OnSoundCompletedCallback callback) {
    // Must precede the assignments below, since Stop clears the callback, id and fade mode. The
    // replaced sound's callback is dropped uncalled.
    Stop();
    mCallback = std::move(callback);
    mMaxVolume = volume;
    if (auto* a = Audio()) {
        a->SetClip(std::move(clip));
        a->SetLoop(loop);
        a->SetVolume(volume);
        a->Play();
    }
    mFadeMode = FADE_NONE;
    Started();
    mLooping = loop;
}

void CSoundSource::PlayFadeIn(engine::AudioClipPtr clip, float volume, bool loop, float fadeTime,
                              OnSoundCompletedCallback callback) {
    Stop();
    // After Stop, which would reset the fade mode, and before the source plays, so the sound
    // starts at volume 0.
    SetFadeIn(volume, fadeTime);
    mCallback = std::move(callback);
    if (auto* a = Audio()) {
        a->SetClip(std::move(clip));
        a->SetLoop(loop);
        a->Play();
    }
    Started();
    mLooping = loop;
}

// Sets no clip, so the source plays the one it was given before.
void CSoundSource::Play(float volume, bool loop, OnSoundCompletedCallback callback) {
    Stop();
    mFadeMode = FADE_NONE;
    mCallback = std::move(callback);
    if (auto* a = Audio()) {
        a->SetLoop(loop);
        a->SetVolume(volume);
        a->Play();
    }
    Started();
    mLooping = loop;
}

void CSoundSource::PlayEffect(int32_t soundId, engine::AudioClipPtr clip) {
    Stop();
    mSoundId = soundId;
    mMaxVolume = 1;
    mFadeMode = FADE_NONE;
    if (auto* a = Audio()) {
        a->SetVolume(1);
        a->PlayOneShot(clip, 1);
    }
    Started();
}

void CSoundSource::Stop() {
    if (!mIsEnabled)
        return;
    if (auto* a = Audio(); a && (a->IsPlaying() || a->IsPaused()))
        a->Stop();
    mCallback = nullptr;
    mFadeMode = FADE_NONE;
    mSoundId = -1;
    mIsEnabled = false;
}

void CSoundSource::Pause() {
    if (auto* a = Audio())
        a->Pause();
}

void CSoundSource::Update() {
    if (!mIsEnabled)
        return;
    const engine::AudioSource* a = Audio();
    if (a && a->IsPaused())
        return; // a paused sound still holds its channel; it has not ended
    // A source that is gone fails this test too, so its sound counts as ended and the callback
    // still runs.
    if (a && a->IsPlaying()) {
        if (mFadeMode == FADE_OUT)
            UpdateFadeOut();
        else if (mFadeMode == FADE_IN)
            UpdateFadeIn();
        else if (mFadeMode == FADE_TO)
            UpdateFadeTo();
        return;
    }
    // The clip ended: free the channel first, so the callback may start a new sound on it.
    OnSoundCompletedCallback callback = std::move(mCallback);
    const int32_t id = mSoundId;
    mIsEnabled = false;
    mCallback = nullptr;
    mSoundId = -1;
    mFadeMode = FADE_NONE;
    if (callback)
        callback(id);
}

bool CSoundSource::NeedsNextFrame() const {
    if (!mIsEnabled)
        return false;
    const engine::AudioSource* a = Audio();
    if (a && a->IsPaused())
        return false;
    if (!a || !a->IsPlaying())
        return true; // ended: the next Update frees the channel and calls back
    return mFadeMode != FADE_NONE || !mLooping;
}

void CSoundSource::UpdateFadeIn() {
    const float p = mTimeCheck->GetSecond() * mFadeTimeRev;
    if (p >= 1) {
        SetVolume(mMaxVolume);
        mFadeMode = FADE_NONE;
    } else {
        SetVolume(p * mMaxVolume);
    }
}

void CSoundSource::UpdateFadeOut() {
    const float p = mTimeCheck->GetSecond() * mFadeTimeRev;
    if (p >= 1) {
        SetVolume(0);
        // Copied with the id because Stop clears both. Stopping before the call leaves the channel
        // free for a sound the callback starts.
        OnSoundCompletedCallback callback = mCallback;
        const int32_t id = mSoundId;
        Stop();
        if (callback)
            callback(id);
    } else {
        // With mMaxVolume 0.8 and a 2 s fade, 0.5 s gives p = 0.25 and a volume of 0.6.
        SetVolume((1 - p) * mMaxVolume);
    }
}

void CSoundSource::UpdateFadeTo() {
    const float p = mTimeCheck->GetSecond() * mFadeTimeRev;
    if (p >= 1) {
        SetVolume(mMaxVolume);
        mFadeMode = FADE_NONE;
    } else {
        // The signed difference serves both directions: from 1 to 0.2, half way gives 0.6.
        SetVolume(mFadeFrom + (mMaxVolume - mFadeFrom) * p);
    }
}

} // namespace SOUND_MANAGER
