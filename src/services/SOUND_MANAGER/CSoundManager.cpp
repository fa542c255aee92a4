/*
 * Plays registered sounds by id on two fixed pools of channels, one for music and one for effects.
 * Awake builds the pools and empties the clip list, so clips are added after it and before
 * anything can play. A play call looks up the clip, checks the switches, picks a channel (an idle
 * one if possible) and starts the clip there. Update then drives fades and endings, runs the
 * callbacks of tunes that could not be heard, and raises ducked music again once the tune over it
 * has ended. Both pools keep their size after Awake, which is why channels can be held by
 * reference, pointer or index.
 */
#include "services/SOUND_MANAGER/CSoundManager.h"

#include <algorithm>
#include <string>

#include "engine/assets/ResourceLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace SOUND_MANAGER {

CSoundManager* CSoundManager::mInstance = nullptr;

// The channels are made only while their lists are empty, so a repeated Awake reuses them instead
// of adding more audio sources to the node. The clip list is cleared each time, and sounds must
// then be registered again.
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
    // Another manager may have become the instance in its own Awake; that one must stay
    // registered.
    if (mInstance == this)
        mInstance = nullptr;
}

void CSoundManager::Update() {
    // Tunes asked for while music could not be heard are over now.
    auto missed = std::move(mMissedTunes);
    // A callback below may ask for another tune and so append to mMissedTunes. Walking the
    // moved-out list keeps the loop valid, and such a tune waits for the next tick.
    mMissedTunes.clear();
    for (auto& [id, callback] : missed)
        if (callback)
            callback(id);
    // Completion callbacks may start sounds; the channel lists never change size, so the walk stays valid.
    for (auto& c : mMusicChannels)
        c.Update();
    for (auto& c : mEffectChannels)
        c.Update();
    // Runs after the channels were updated, so a tune that ended in this tick is noticed in the
    // same tick.
    UnduckWhenTuneEnds();
}

void CSoundManager::UnduckWhenTuneEnds() {
    if (mTuneChannel < 0)
        return;
    const CSoundSource& tune = mMusicChannels[static_cast<size_t>(mTuneChannel)];
    // The tune counts as running only while its channel is in use and still carries its id. A
    // channel stopped or taken over by another music therefore ends the ducking too.
    if (tune.IsEnabled() && tune.GetSoundId() == mTuneId)
        return;
    mTuneChannel = -1;
    mTuneId = -1;
    // What plays on comes back up; a music fading in or out is already on its way.
    for (auto& c : mMusicChannels)
        if (c.IsEnabled() &&
            (c.GetFadeMode() == CSoundSource::FADE_NONE || c.GetFadeMode() == CSoundSource::FADE_TO))
            c.SetFadeTo(mDefaultVolume, UNDUCK_FADE);
}

// A remembered tune start keeps the ticks coming until UnduckWhenTuneEnds has seen its end;
// otherwise the music under it could stay ducked.
bool CSoundManager::NeedsNextFrame() const {
    auto needs = [](const CSoundSource& c) { return c.NeedsNextFrame(); };
    return !mMissedTunes.empty() || mTuneChannel >= 0 ||
           std::any_of(mMusicChannels.begin(), mMusicChannels.end(), needs) ||
           std::any_of(mEffectChannels.begin(), mEffectChannels.end(), needs);
}

// A null clip is logged and not registered, so its id later plays nothing. When an id is added
// twice the first record wins, because FindClip returns the first match. Adding can move the
// records in memory, so a pointer from FindClip must not be kept across this call.
void CSoundManager::AddClip(int32_t soundId, engine::AudioClipPtr clip) {
    if (!clip) {
        engine::Log::Error("sound " + std::to_string(soundId) + " is not available");
        return;
    }
    CSoundClip record = CSoundClip::Create(soundId, clip);
    // Other takes of the sound lie beside it as name_2, name_3, ...; the first one missing ends the list.
    if (engine::ResourceLoader* loader = engine::ResourceLoader::Current();
        loader && !clip->resourcePath.empty())
        for (int32_t n = 2; n <= MAX_VARIATIONS; ++n) {
            // n runs from 2 to 5, so a sound has at most four variations and five takes. With _2
            // and _4 present but _3 missing, only _2 is registered.
            engine::AudioClipPtr take = loader->LoadAudioClip(clip->resourcePath + "_" + std::to_string(n));
            if (!take)
                break;
            record.variations.push_back(std::move(take));
        }
    mClipList.push_back(std::move(record));
}

int32_t CSoundManager::GetTakeCount(int32_t soundId) const {
    const CSoundClip* c = FindClip(soundId);
    return c ? 1 + static_cast<int32_t>(c->variations.size()) : 0;
}

engine::AudioClipPtr CSoundManager::PickTake(CSoundClip& c) {
    const auto takes = static_cast<uint32_t>(1 + c.variations.size());
    // A single take is returned here because the modulo below would otherwise divide by zero.
    if (takes == 1)
        return c.clip;
    // Any take but the one heard last, so that two deals in a row never sound like one sample twice.
    uint32_t pick = mPick() % (takes - 1);
    // The draw covers one take fewer than there are, and stepping over the last one fills the gap.
    // With three takes and lastPick 1, a draw of 0 stays 0 and a draw of 1 becomes 2, so take 1
    // cannot come up.
    if (c.lastPick >= 0 && pick >= static_cast<uint32_t>(c.lastPick))
        ++pick;
    c.lastPick = static_cast<int32_t>(pick);
    return pick == 0 ? c.clip : c.variations[pick - 1];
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

CSoundClip* CSoundManager::FindClip(int32_t soundId) {
    for (auto& c : mClipList)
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

// Expects a list that is not empty, which holds once Awake has run.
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

// A tune without a callback is queued as well; Update drops it silently. mLastMusicId is left
// alone, since nothing was started.
void CSoundManager::MissMusic(int32_t soundId, bool looping, OnSoundCompletedCallback callback) {
    if (looping)
        mLastLoopMusicId = soundId;
    else
        mMissedTunes.emplace_back(soundId, std::move(callback));
}

void CSoundManager::PlayMusic(int32_t soundId, bool looping, float fadeTime,
                              OnSoundCompletedCallback callback) {
    // An unknown id ends here, before the switches are looked at: it is neither remembered as the
    // last loop nor queued, and its callback does not run.
    const CSoundClip* clip = FindClip(soundId);
    if (!clip)
        return;
    if (!MusicOn()) {
        MissMusic(soundId, looping, std::move(callback));
        return;
    }
    mLastMusicId = soundId;
    if (looping) {
        mLastLoopMusicId = soundId;
        for (auto& c : mMusicChannels)
            if (c.IsPlaying() && c.GetSoundId() == soundId && c.GetFadeMode() != CSoundSource::FADE_OUT) {
                // It plays already: it goes on from where it is, and only the others give way.
                for (auto& other : mMusicChannels)
                    if (&other != &c && other.IsEnabled() && other.GetFadeMode() != CSoundSource::FADE_OUT)
                        other.SetFadeOut(fadeTime);
                // A music that is fading in is already rising, so only one below full volume for
                // another reason, such as ducking, is raised.
                if (c.GetFadeMode() != CSoundSource::FADE_IN && c.GetVolume() < mDefaultVolume)
                    c.SetFadeTo(mDefaultVolume, fadeTime);
                return;
            }
    }
    // The old music is sent out before the new one starts, so that the new one is not faded with
    // it. If both channels are busy, the one playing longest is cut to make room.
    FadeOutMusic(fadeTime);
    CSoundSource& channel = FindBestMusicChannel();
    channel.Stop();
    channel.PlayFadeIn(clip->clip, mDefaultVolume, looping, fadeTime, std::move(callback));
    channel.SetSoundId(soundId);
}

// Unlike the cross-fade, this does not check whether the music already plays: asking for it again
// starts it from the beginning.
void CSoundManager::PlayMusic(int32_t soundId, bool looping, OnSoundCompletedCallback callback) {
    const CSoundClip* clip = FindClip(soundId);
    if (!clip)
        return;
    if (!MusicOn()) {
        MissMusic(soundId, looping, std::move(callback));
        return;
    }
    mLastMusicId = soundId;
    if (looping)
        mLastLoopMusicId = soundId;
    StopAllMusic();
    CSoundSource& channel = FindBestMusicChannel();
    channel.Stop();
    channel.Play(clip->clip, mDefaultVolume, looping, std::move(callback));
    channel.SetSoundId(soundId);
}

// mLastLoopMusicId is not touched, so PlayLastMusic still finds the music that lies under the
// tune.
void CSoundManager::PlayTuneOver(int32_t soundId, OnSoundCompletedCallback callback) {
    const CSoundClip* clip = FindClip(soundId);
    if (!clip)
        return;
    if (!MusicOn()) {
        MissMusic(soundId, false, std::move(callback));
        return;
    }
    mLastMusicId = soundId;
    // An idle channel, else one already fading out (it was on its way out), else the oldest sound.
    CSoundSource* channel = FIndEmptyMusicChannel();
    if (!channel)
        for (auto& c : mMusicChannels)
            if (c.GetFadeMode() == CSoundSource::FADE_OUT) {
                channel = &c;
                break;
            }
    if (!channel)
        channel = &FindBestMusicChannel();
    channel->Stop();
    // At a default volume of 1 the other music sinks to 0.3 within DUCK_FADE. Music already fading
    // out is skipped, since a fade to the ducked volume would replace its fade-out and keep it
    // alive.
    for (auto& c : mMusicChannels)
        if (&c != channel && c.IsEnabled() && c.GetFadeMode() != CSoundSource::FADE_OUT)
            c.SetFadeTo(mDefaultVolume * DUCK_VOLUME, DUCK_FADE);
    channel->Play(clip->clip, mDefaultVolume, false, std::move(callback));
    channel->SetSoundId(soundId);
    // The index is the distance from the start of the list. A later tune overwrites it, so the
    // music stays down until the latest tune ends.
    mTuneChannel = static_cast<int32_t>(channel - mMusicChannels.data());
    mTuneId = soundId;
}

// Before any looping music was asked for the id is -1, and with no clip under that id nothing
// happens.
void CSoundManager::PlayLastMusic() {
    PlayMusic(mLastLoopMusicId, true, RESUME_FADE, nullptr);
}

void CSoundManager::PlayEffect(int32_t soundId, bool looping, bool stopPrevious) {
    CSoundClip* clip = mSoundEnabled && !mEffectsMuted ? FindClip(soundId) : nullptr;
    if (!clip)
        return;
    // Stopping the earlier plays first frees their channels, so the restart need not push out a
    // different effect.
    if (stopPrevious)
        StopEffect(soundId);
    CSoundSource& channel = FindBestEffectChannel();
    channel.Play(PickTake(*clip), mDefaultVolume, looping, nullptr);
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
    if (!MusicOn())
        return false;
    for (const auto& c : mMusicChannels)
        if (c.IsPlaying() && c.GetSoundId() == soundId && c.GetFadeMode() != CSoundSource::FADE_OUT)
            return true;
    return false;
}

// Channels already fading out keep their own fade, so repeated calls do not prolong it.
void CSoundManager::FadeOutMusic(float fadeTime) {
    for (auto& c : mMusicChannels)
        if (c.IsEnabled() && c.GetFadeMode() != CSoundSource::FADE_OUT)
            c.SetFadeOut(fadeTime);
}

void CSoundManager::FadeOutMusic(int32_t soundId, float fadeTime) {
    if (!MusicOn())
        return;
    for (auto& c : mMusicChannels)
        if (c.IsPlaying() && c.GetSoundId() == soundId && c.GetFadeMode() != CSoundSource::FADE_OUT)
            c.SetFadeOut(fadeTime);
}

void CSoundManager::StopAllMusic() {
    for (auto& c : mMusicChannels)
        c.Stop();
}

void CSoundManager::SilenceMusic() {
    for (auto& c : mMusicChannels) {
        // The callback and id are taken before Stop, while the channel still belongs to the tune.
        // Looping music is left out because it has no end that anyone could wait for.
        if (c.IsEnabled() && !c.IsLooping())
            if (OnSoundCompletedCallback callback = c.TakeCallback())
                mMissedTunes.emplace_back(c.GetSoundId(), std::move(callback));
        c.Stop();
    }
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
