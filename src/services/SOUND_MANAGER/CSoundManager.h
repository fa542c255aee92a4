#pragma once
// The game's music and sound effects on six channels made once: two music channels, so one tune can fade
// out while the next fades in, and four effect channels. Sounds are addressed by id; when every channel
// of a kind is busy, the sound started longest ago gives way. While sound is off, starting, stopping an
// effect by id, fading a music by id and the playing queries do nothing (or answer false); stopping all,
// fading all, registration and the frame tick work as usual.
// The music can be switched off on its own (EnableMusic); while either switch is off a music asked for
// is not heard but remembered: a looping one is what PlayLastMusic plays when sound comes back, and a
// one-shot one counts as over at once (its callback runs on the next frame tick), so whatever waits for
// a tune's end goes on.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "frame/CRandomEngine.h"
#include "services/SOUND_MANAGER/CSoundClip.h"
#include "services/SOUND_MANAGER/CSoundSource.h"

namespace SOUND_MANAGER {

class CSoundManager : public engine::Component {
public:
    static constexpr int32_t MAX_MUSIC_CHANNEL = 2;
    static constexpr int32_t MAX_EFFECT_CHANNEL = 4;
    // A tune played over the music (PlayTuneOver) ducks it to this share of its volume, and the music
    // comes back up when the tune ends.
    static constexpr float DUCK_VOLUME = 0.3f;
    static constexpr float DUCK_FADE = 0.25f;
    static constexpr float UNDUCK_FADE = 0.8f;
    // The fade-in of the music that comes back when sound is switched on.
    static constexpr float RESUME_FADE = 0.3f;
    // Variations of a clip are registered with it: the clip's resource path with _2, _3, ... appended.
    static constexpr int32_t MAX_VARIATIONS = 5;

    static CSoundManager* GetInstance() { return mInstance; }

    void EnableSound(bool enabled) { mSoundEnabled = enabled; }
    bool IsSoundEnabled() const { return mSoundEnabled; }
    // Music only; effects follow the sound switch alone. Switching stops or starts nothing by itself.
    void EnableMusic(bool enabled) { mMusicEnabled = enabled; }
    bool IsMusicEnabled() const { return mMusicEnabled; }
    // While muted no effect starts (one playing plays on); the music is left as it is. The table mutes
    // them while a resumed round catches up, whose cards and chips would otherwise sound in one burst.
    void MuteEffects(bool muted) { mEffectsMuted = muted; }
    bool AreEffectsMuted() const { return mEffectsMuted; }
    // Affects sounds started later.
    void SetVolume(float v) { mDefaultVolume = v; }
    float GetVolume() const { return mDefaultVolume; }

    void AddClip(int32_t soundId, engine::AudioClipPtr clip);
    bool IsSoundReady(int32_t soundId) const;

    // Starts a music at once, stopping every other.
    void PlayMusic(int32_t soundId, bool looping, OnSoundCompletedCallback callback);
    // Cross-fades: every music in use fades out over fadeTime while this one fades in.
    // A looping music asked for while it already plays keeps playing (no restart): the others fade out
    // and, if it was ducked, it comes back to full volume over fadeTime.
    void PlayMusic(int32_t soundId, bool looping, float fadeTime, OnSoundCompletedCallback callback);
    // A one-shot tune at once over the music that plays, which is ducked meanwhile and comes back up
    // when the tune ends (or is stopped).
    void PlayTuneOver(int32_t soundId, OnSoundCompletedCallback callback);
    // The last looping music asked for, looping, faded in: a one-shot tune is never played again.
    void PlayLastMusic();
    void PlayEffect(int32_t soundId, bool looping, bool stopPrevious);
    void StopEffect(int32_t soundId);
    bool IsEffectPlaying(int32_t soundId) const;
    // False once the music starts to fade out.
    bool IsMusicPlaying(int32_t soundId) const;
    void FadeOutMusic(float fadeTime);
    void FadeOutMusic(int32_t soundId, float fadeTime);
    void StopAllMusic();
    // StopAllMusic for the sound and music switches: a one-shot tune that is cut counts as over (its
    // callback runs on the next frame tick), so what waits for its end, the table music, is asked for.
    void SilenceMusic();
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
    int32_t GetLastLoopMusicId() const { return mLastLoopMusicId; }
    // The takes registered for an id: the clip and its variations (0 when none is registered).
    int32_t GetTakeCount(int32_t soundId) const;

private:
    const CSoundClip* FindClip(int32_t soundId) const;
    CSoundClip* FindClip(int32_t soundId);
    CSoundSource* FIndEmptyMusicChannel();
    CSoundSource* FIndEmptyEffectChannel();
    CSoundSource* FIndEffectChannel(int32_t soundId);
    CSoundSource& FindBestMusicChannel();
    CSoundSource& FindBestEffectChannel();
    static CSoundSource* FirstIdle(std::vector<CSoundSource>& channels);
    static CSoundSource& Best(std::vector<CSoundSource>& channels);
    void MakeChannels(std::vector<CSoundSource>& channels, int32_t count);
    bool MusicOn() const { return mSoundEnabled && mMusicEnabled; }
    // A music asked for while it cannot be heard: remembered, or over at once (see above).
    void MissMusic(int32_t soundId, bool looping, OnSoundCompletedCallback callback);
    engine::AudioClipPtr PickTake(CSoundClip& clip);
    void UnduckWhenTuneEnds();

    static CSoundManager* mInstance;

    std::vector<CSoundSource> mMusicChannels;
    std::vector<CSoundSource> mEffectChannels;
    std::vector<CSoundClip> mClipList;
    int32_t mLastMusicId = -1;
    float mDefaultVolume = 1;
    bool mSoundEnabled = true;
    bool mMusicEnabled = true;
    bool mEffectsMuted = false;
    int32_t mLastLoopMusicId = -1;
    int32_t mTuneChannel = -1; // the music channel of the tune played over the others, -1 when none
    int32_t mTuneId = -1;
    std::vector<std::pair<int32_t, OnSoundCompletedCallback>> mMissedTunes; // over, to call back
    CRandomEngine mPick{0x7AB1E5u};
};

} // namespace SOUND_MANAGER
