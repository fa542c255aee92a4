/*
 * Hands out voices before a sound device exists and records what is asked of each one. Attach
 * replays that record on the real device, and from then on each call is forwarded under the
 * voice's number there. Callers keep the index into this table, so their numbers survive the
 * switch. Until Attach, clips are held by address and must stay alive.
 */
#include "engine/sdl/SdlDeferredAudio.h"

namespace engine {

// Null for a negative, out-of-range or released number, which makes the calls below do nothing for
// such a voice.
SdlDeferredAudio::Voice* SdlDeferredAudio::Find(int voice) {
    return voice >= 0 && voice < static_cast<int>(mVoices.size()) && mVoices[voice].used ? &mVoices[voice]
                                                                                         : nullptr;
}
const SdlDeferredAudio::Voice* SdlDeferredAudio::Find(int voice) const {
    return voice >= 0 && voice < static_cast<int>(mVoices.size()) && mVoices[voice].used ? &mVoices[voice]
                                                                                         : nullptr;
}

// With a null device nothing is replayed and recording goes on.
void SdlDeferredAudio::Attach(std::unique_ptr<AudioDevice> real) {
    mReal = std::move(real);
    if (!mReal)
        return;
    for (Voice& v : mVoices) {
        if (!v.used)
            continue;
        v.real = mReal->CreateVoice();
        // Set even for a voice with nothing to play, so that settings made early are not lost.
        mReal->SetVolume(v.real, v.volume);
        mReal->SetLoop(v.real, v.loop);
        if (v.playing && v.clip) {
            // A paused clip is started before it is paused, so that a later Resume has a sound to
            // continue.
            mReal->Play(v.real, *v.clip, v.loop, v.volume);
            if (v.paused)
                mReal->Pause(v.real);
        }
        for (const auto& [clip, volume] : v.oneShots)
            mReal->PlayOneShot(v.real, *clip, volume);
        // Once handed over, the clip addresses are dropped, as the real device answers from here
        // on.
        v.clip = nullptr;
        v.oneShots.clear();
    }
}

// Reuses the lowest free slot: with 0, 1 and 2 in use and 1 released, the next voice is 1 again,
// reset to defaults.
int SdlDeferredAudio::CreateVoice() {
    size_t index = 0;
    while (index < mVoices.size() && mVoices[index].used)
        ++index;
    if (index == mVoices.size())
        mVoices.emplace_back();
    Voice& v = mVoices[index];
    v = Voice{};
    v.used = true;
    if (mReal)
        v.real = mReal->CreateVoice();
    return static_cast<int>(index);
}

void SdlDeferredAudio::ReleaseVoice(int voice) {
    Voice* v = Find(voice);
    if (!v)
        return;
    if (mReal)
        mReal->ReleaseVoice(v->real);
    *v = Voice{};
}

void SdlDeferredAudio::Play(int voice, const AudioClip& clip, bool loop, float volume) {
    Voice* v = Find(voice);
    if (!v)
        return;
    if (mReal)
        return mReal->Play(v->real, clip, loop, volume);
    // Only the latest main clip is kept: a second Play before Attach replaces the first.
    v->clip = &clip;
    v->loop = loop;
    v->volume = volume;
    v->playing = true;
    v->paused = false;
}

void SdlDeferredAudio::PlayOneShot(int voice, const AudioClip& clip, float volume) {
    Voice* v = Find(voice);
    if (!v)
        return;
    if (mReal)
        return mReal->PlayOneShot(v->real, clip, volume);
    // One-shots add up instead, each with its own volume, and all start at Attach.
    v->oneShots.emplace_back(&clip, volume);
}

void SdlDeferredAudio::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v)
        return;
    if (mReal)
        return mReal->Stop(v->real);
    v->playing = v->paused = false;
    v->clip = nullptr;
    v->oneShots.clear();
}

void SdlDeferredAudio::Pause(int voice) {
    Voice* v = Find(voice);
    if (!v)
        return;
    if (mReal)
        return mReal->Pause(v->real);
    // Pausing a voice with no main clip playing records nothing.
    v->paused = v->playing;
}

void SdlDeferredAudio::Resume(int voice) {
    Voice* v = Find(voice);
    if (!v)
        return;
    if (mReal)
        return mReal->Resume(v->real);
    v->paused = false;
}

void SdlDeferredAudio::SetVolume(int voice, float volume) {
    Voice* v = Find(voice);
    if (!v)
        return;
    if (mReal)
        return mReal->SetVolume(v->real, volume);
    v->volume = volume;
}

void SdlDeferredAudio::SetLoop(int voice, bool loop) {
    Voice* v = Find(voice);
    if (!v)
        return;
    if (mReal)
        return mReal->SetLoop(v->real, loop);
    v->loop = loop;
}

bool SdlDeferredAudio::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v)
        return false;
    // Not started yet: a sound asked for counts as playing, as it will from its start.
    return mReal ? mReal->IsPlaying(v->real) : v->playing || !v->oneShots.empty();
}

bool SdlDeferredAudio::IsPaused(int voice) const {
    const Voice* v = Find(voice);
    if (!v)
        return false;
    return mReal ? mReal->IsPaused(v->real) : v->paused;
}

} // namespace engine
