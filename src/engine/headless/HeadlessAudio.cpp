/*
 * Simulates voices purely by bookkeeping: starting a sound stores clock ticks, and IsPlaying later
 * works out from them whether it would still be heard. Nothing runs in the background, so the
 * playing flag stays set after a clip has run out. Voices are slots in a vector addressed by
 * index, and calls with an unknown or released index do nothing.
 */
#include "engine/headless/HeadlessAudio.h"

#include <cmath>

#include "engine/core/Clock.h"

namespace engine {
namespace {
int64_t Now() {
    return Clock::Get().MonotonicTicks();
}
// Ticks are 1e7 per second, so 0.25 s becomes 2,500,000.
int64_t ToTicks(float seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e7));
}
} // namespace

// Takes the lowest released slot before growing, so other indices never move, but a released index
// can come to mean a new voice.
int HeadlessAudio::CreateVoice() {
    for (size_t i = 0; i < mVoices.size(); ++i)
        if (!mVoices[i].used) {
            mVoices[i] = VoiceState{};
            mVoices[i].used = true;
            return static_cast<int>(i);
        }
    mVoices.push_back(VoiceState{});
    mVoices.back().used = true;
    return static_cast<int>(mVoices.size() - 1);
}

void HeadlessAudio::ReleaseVoice(int voice) {
    if (auto* v = Voice(voice))
        *v = VoiceState{};
}

HeadlessAudio::VoiceState* HeadlessAudio::Voice(int voice) {
    return voice >= 0 && voice < static_cast<int>(mVoices.size()) && mVoices[voice].used ? &mVoices[voice]
                                                                                         : nullptr;
}

const HeadlessAudio::VoiceState* HeadlessAudio::GetVoice(int voice) const {
    return voice >= 0 && voice < static_cast<int>(mVoices.size()) && mVoices[voice].used ? &mVoices[voice]
                                                                                         : nullptr;
}

void HeadlessAudio::Play(int voice, const AudioClip& clip, bool loop, float volume) {
    auto* v = Voice(voice);
    if (!v)
        return;
    v->clip = clip.resourcePath;
    v->length = clip.length;
    v->loop = loop;
    v->volume = volume;
    v->playing = true;
    v->paused = false;
    v->startTicks = Now();
    // A restart must forget earlier pauses, or the new clip would seem to last longer. A one-shot
    // still running is left alone.
    v->pausedTotal = 0;
    mLog.push_back(clip.resourcePath);
}

void HeadlessAudio::PlayOneShot(int voice, const AudioClip& clip, float) {
    auto* v = Voice(voice);
    if (!v)
        return;
    const int64_t end = Now() + ToTicks(clip.length);
    // Keeps the latest end: a 2 s one-shot followed 1 s later by a 0.5 s one still ends at 2 s.
    if (end > v->oneShotEnd)
        v->oneShotEnd = end;
    mLog.push_back(clip.resourcePath);
}

void HeadlessAudio::Stop(int voice) {
    if (auto* v = Voice(voice)) {
        v->playing = false;
        v->paused = false;
        v->oneShotEnd = 0;
    }
}

void HeadlessAudio::Pause(int voice) {
    // A clip that has run out cannot be paused; otherwise IsPlaying would report it as playing
    // until Resume.
    if (auto* v = Voice(voice); v && IsPlaying(voice) && !v->paused) {
        v->paused = true;
        v->pausedAt = Now();
    }
}

void HeadlessAudio::Resume(int voice) {
    if (auto* v = Voice(voice); v && v->paused) {
        v->paused = false;
        v->pausedTotal += Now() - v->pausedAt;
    }
}

void HeadlessAudio::SetVolume(int voice, float volume) {
    if (auto* v = Voice(voice))
        v->volume = volume;
}

void HeadlessAudio::SetLoop(int voice, bool loop) {
    if (auto* v = Voice(voice))
        v->loop = loop;
}

bool HeadlessAudio::IsPlaying(int voice) const {
    const auto* v = GetVoice(voice);
    if (!v)
        return false;
    // A paused voice counts as playing, so a pause is not mistaken for the end of the sound.
    if (v->paused)
        return true;
    const int64_t now = Now();
    if (v->oneShotEnd > now)
        return true;
    if (!v->playing)
        return false;
    if (v->loop)
        return true;
    // Paused time does not count: a 3 s clip started at 0 and paused from 1 s to 5 s has played 2
    // s at 6 s, so it is still playing.
    return now - v->startTicks - v->pausedTotal < ToTicks(v->length);
}

bool HeadlessAudio::IsPaused(int voice) const {
    const auto* v = GetVoice(voice);
    return v && v->paused;
}

} // namespace engine
