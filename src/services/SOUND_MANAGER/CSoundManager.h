#pragma once
// The game's music and sound effects on six channels made once: two music channels, so one tune can fade
// out while the next fades in, and four effect channels. Sounds are addressed by id; when every channel
// of a kind is busy, the sound started longest ago gives way. While sound is off, starting, stopping an
// effect by id, fading a music by id and the playing queries do nothing (or answer false); stopping all,
// fading all, registration and the frame tick work as usual.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "services/SOUND_MANAGER/CSoundClip.h"
#include "services/SOUND_MANAGER/CSoundSource.h"

namespace SOUND_MANAGER {

class CSoundManager : public engine::Component {
public:
    static constexpr int32_t MAX_MUSIC_CHANNEL = 2;
    static constexpr int32_t MAX_EFFECT_CHANNEL = 4;

    static CSoundManager* GetInstance() { return mInstance; }

    void EnableSound(bool enabled) { mSoundEnabled = enabled; }
    bool IsSoundEnabled() const { return mSoundEnabled; }
    // Affects sounds started later.
    void SetVolume(float v) { mDefaultVolume = v; }
    float GetVolume() const { return mDefaultVolume; }

    void AddClip(int32_t soundId, engine::AudioClipPtr clip);
    bool IsSoundReady(int32_t soundId) const;

    // Starts a music at once, stopping every other.
    void PlayMusic(int32_t soundId, bool looping, OnSoundCompletedCallback callback);
    // Cross-fades: every music in use fades out over fadeTime while this one fades in.
    void PlayMusic(int32_t soundId, bool looping, float fadeTime, OnSoundCompletedCallback callback);
    void PlayLastMusic();
    void PlayEffect(int32_t soundId, bool looping, bool stopPrevious);
    void StopEffect(int32_t soundId);
    bool IsEffectPlaying(int32_t soundId) const;
    // False once the music starts to fade out.
    bool IsMusicPlaying(int32_t soundId) const;
    void FadeOutMusic(float fadeTime);
    void FadeOutMusic(int32_t soundId, float fadeTime);
    void StopAllMusic();
    void StopAllEffect();
    void StopAllSound();

    void Awake() override;
    void Update() override;
    bool NeedsNextFrame() const override;
    void OnDestroy() override;

    // For tests: the channels in list order.
    const std::vector<CSoundSource>& GetMusicChannels() const { return mMusicChannels; }
    const std::vector<CSoundSource>& GetEffectChannels() const { return mEffectChannels; }
    int32_t GetLastMusicId() const { return mLastMusicId; }

private:
    const CSoundClip* FindClip(int32_t soundId) const;
    CSoundSource* FIndEmptyMusicChannel();
    CSoundSource* FIndEmptyEffectChannel();
    CSoundSource* FIndEffectChannel(int32_t soundId);
    CSoundSource& FindBestMusicChannel();
    CSoundSource& FindBestEffectChannel();
    static CSoundSource* FirstIdle(std::vector<CSoundSource>& channels);
    static CSoundSource& Best(std::vector<CSoundSource>& channels);
    void MakeChannels(std::vector<CSoundSource>& channels, int32_t count);

    static CSoundManager* mInstance;

    std::vector<CSoundSource> mMusicChannels;
    std::vector<CSoundSource> mEffectChannels;
    std::vector<CSoundClip> mClipList;
    int32_t mLastMusicId = -1;
    float mDefaultVolume = 1;
    bool mSoundEnabled = true;
};

} // namespace SOUND_MANAGER
