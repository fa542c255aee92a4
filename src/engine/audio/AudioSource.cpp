#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"

namespace engine {

AudioSource::~AudioSource() {
    if (mDevice && mVoice >= 0)
        mDevice->ReleaseVoice(mVoice);
}

AudioDevice* AudioSource::Device() {
    if (!mDevice) {
        Scene* scene = GetScene();
        mDevice = scene ? scene->GetAudio() : nullptr;
        if (mDevice)
            mVoice = mDevice->CreateVoice();
    }
    return mDevice;
}

void AudioSource::SetLoop(bool loop) {
    mLoop = loop;
    if (auto* d = Device())
        d->SetLoop(mVoice, loop);
}

void AudioSource::SetVolume(float volume) {
    mVolume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    if (auto* d = Device())
        d->SetVolume(mVoice, mVolume);
}

void AudioSource::Play() {
    if (!mClip)
        return;
    if (auto* d = Device())
        d->Play(mVoice, *mClip, mLoop, mVolume);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip)
        return;
    if (auto* d = Device())
        d->PlayOneShot(mVoice, *clip, mVolume * volumeScale);
}

void AudioSource::Stop() {
    if (auto* d = Device())
        d->Stop(mVoice);
}
void AudioSource::Pause() {
    if (auto* d = Device())
        d->Pause(mVoice);
}
void AudioSource::UnPause() {
    if (auto* d = Device())
        d->Resume(mVoice);
}
bool AudioSource::IsPlaying() const {
    return mDevice && mVoice >= 0 && mDevice->IsPlaying(mVoice) && !mDevice->IsPaused(mVoice);
}
bool AudioSource::IsPaused() const {
    return mDevice && mVoice >= 0 && mDevice->IsPaused(mVoice);
}

} // namespace engine
