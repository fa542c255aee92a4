#include "services/SOUND_MANAGER/CSoundManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace SOUND_MANAGER {

CSoundManager* CSoundManager::mInstance = nullptr;

void CSoundManager::Awake() {
    mInstance = this;
    GetNode()->SetKeepAcrossScenes(true);
    if (mMusicChannels.empty())
        MakeChannels(mMusicChannels, MAX_MUSIC_CHANNEL);
    if (mEffectChannels.empty())
        MakeChannels(mEffectChannels, MAX_EFFECT_CHANNEL);
    mClipList.clear();
}

void CSoundManager::MakeChannels(std::vector<CSoundSource>& channels, int32_t count) {
    channels.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        channels.push_back(CSoundSource::Create(GetNode()->AddComponent<engine::AudioSource>()));
}

void CSoundManager::OnDestroy() {
    if (mInstance == this)
        mInstance = nullptr;
}

void CSoundManager::Update() {
    // Completion callbacks may start sounds; the channel lists never change size, so the walk stays valid.
    for (auto& c : mMusicChannels)
        c.Update();
    for (auto& c : mEffectChannels)
        c.Update();
}

bool CSoundManager::NeedsNextFrame() const {
    auto needs = [](const CSoundSource& c) { return c.NeedsNextFrame(); };
    return std::any_of(mMusicChannels.begin(), mMusicChannels.end(), needs) ||
           std::any_of(mEffectChannels.begin(), mEffectChannels.end(), needs);
}

void CSoundManager::AddClip(int32_t soundId, engine::AudioClipPtr clip) {
    if (!clip) {
        engine::Log::Error("sound " + std::to_string(soundId) + " is not available");
        return;
    }
    mClipList.push_back(CSoundClip::Create(soundId, std::move(clip)));
}

bool CSoundManager::IsSoundReady(int32_t soundId) const {
    return FindClip(soundId) != nullptr;
}

const CSoundClip* CSoundManager::FindClip(int32_t soundId) const {
    for (const auto& c : mClipList)
        if (c.soundId == soundId)
            return &c;
    return nullptr;
}

CSoundSource* CSoundManager::FirstIdle(std::vector<CSoundSource>& channels) {
    for (auto& c : channels)
        if (!c.IsEnabled())
            return &c;
    return nullptr;
}

CSoundSource& CSoundManager::Best(std::vector<CSoundSource>& channels) {
    if (CSoundSource* idle = FirstIdle(channels))
        return *idle;
    // All busy: the sound started longest ago; on equal times the lower index.
    CSoundSource* best = &channels.front();
    for (auto& c : channels)
        if (c.GetPassedPlayTime() > best->GetPassedPlayTime())
            best = &c;
    return *best;
}

CSoundSource* CSoundManager::FIndEmptyMusicChannel() {
    return FirstIdle(mMusicChannels);
}
CSoundSource* CSoundManager::FIndEmptyEffectChannel() {
    return FirstIdle(mEffectChannels);
}
CSoundSource& CSoundManager::FindBestMusicChannel() {
    return Best(mMusicChannels);
}
CSoundSource& CSoundManager::FindBestEffectChannel() {
    return Best(mEffectChannels);
}

CSoundSource* CSoundManager::FIndEffectChannel(int32_t soundId) {
    for (auto& c : mEffectChannels)
        if (c.IsEnabled() && c.GetSoundId() == soundId)
            return &c;
    return nullptr;
}

void CSoundManager::PlayMusic(int32_t soundId, bool looping, float fadeTime,
                              OnSoundCompletedCallback callback) {
    const CSoundClip* clip = mSoundEnabled ? FindClip(soundId) : nullptr;
    if (!clip)
        return;
    mLastMusicId = soundId;
    FadeOutMusic(fadeTime);
    CSoundSource& channel = FindBestMusicChannel();
    channel.Stop();
    channel.PlayFadeIn(clip->clip, mDefaultVolume, looping, fadeTime, std::move(callback));
    channel.SetSoundId(soundId);
}

void CSoundManager::PlayMusic(int32_t soundId, bool looping, OnSoundCompletedCallback callback) {
    const CSoundClip* clip = mSoundEnabled ? FindClip(soundId) : nullptr;
    if (!clip)
        return;
    mLastMusicId = soundId;
    StopAllMusic();
    CSoundSource& channel = FindBestMusicChannel();
    channel.Stop();
    channel.Play(clip->clip, mDefaultVolume, looping, std::move(callback));
    channel.SetSoundId(soundId);
}

void CSoundManager::PlayLastMusic() {
    PlayMusic(mLastMusicId, true, nullptr);
}

void CSoundManager::PlayEffect(int32_t soundId, bool looping, bool stopPrevious) {
    const CSoundClip* clip = mSoundEnabled ? FindClip(soundId) : nullptr;
    if (!clip)
        return;
    if (stopPrevious)
        StopEffect(soundId);
    CSoundSource& channel = FindBestEffectChannel();
    channel.Play(clip->clip, mDefaultVolume, looping, nullptr);
    channel.SetSoundId(soundId);
}

void CSoundManager::StopEffect(int32_t soundId) {
    if (!mSoundEnabled)
        return;
    for (auto& c : mEffectChannels)
        if (c.IsPlaying() && c.GetSoundId() == soundId)
            c.Stop();
}

bool CSoundManager::IsEffectPlaying(int32_t soundId) const {
    if (!mSoundEnabled)
        return false;
    for (const auto& c : mEffectChannels)
        if (c.IsPlaying() && c.GetSoundId() == soundId)
            return true;
    return false;
}

bool CSoundManager::IsMusicPlaying(int32_t soundId) const {
    if (!mSoundEnabled)
        return false;
    for (const auto& c : mMusicChannels)
        if (c.IsPlaying() && c.GetSoundId() == soundId && c.GetFadeMode() != CSoundSource::FADE_OUT)
            return true;
    return false;
}

void CSoundManager::FadeOutMusic(float fadeTime) {
    for (auto& c : mMusicChannels)
        if (c.IsEnabled() && c.GetFadeMode() != CSoundSource::FADE_OUT)
            c.SetFadeOut(fadeTime);
}

void CSoundManager::FadeOutMusic(int32_t soundId, float fadeTime) {
    if (!mSoundEnabled)
        return;
    for (auto& c : mMusicChannels)
        if (c.IsPlaying() && c.GetSoundId() == soundId && c.GetFadeMode() != CSoundSource::FADE_OUT)
            c.SetFadeOut(fadeTime);
}

void CSoundManager::StopAllMusic() {
    for (auto& c : mMusicChannels)
        c.Stop();
}

void CSoundManager::StopAllEffect() {
    for (auto& c : mEffectChannels)
        c.Stop();
}

void CSoundManager::StopAllSound() {
    StopAllEffect();
    StopAllMusic();
}

} // namespace SOUND_MANAGER
