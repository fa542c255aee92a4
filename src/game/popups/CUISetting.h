#pragma once
// The settings panel: the sound switch (two faces, "sndon" while sound is on, "sndoff" while it is off),
// beside it the music switch ("muson" / "musoff": the music alone, the effects play on), a button to the
// support form and a close button. The switches act on the sound manager at once and the choices are
// kept in the settings store (SOUND_KEY, MUSIC_KEY), so a player who turned the sound off is not greeted
// by music at the next launch: the game manager applies them with ApplyStoredSound after adding the
// sound manager.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}

class CUISetting : public engine::Component {
public:
    // Settings-store integer: 0 sound off, anything else (or absent) on.
    static constexpr const char* SOUND_KEY = "snd";
    // Settings-store integer: 0 music off, anything else (or absent) on.
    static constexpr const char* MUSIC_KEY = "mus";

    // Puts the stored choice into the sound manager (nothing when either is missing).
    static void ApplyStoredSound();

    void Open();
    void Close();
    void OnClickSoundOn();
    void OnClickSoundOff();
    void OnClickMusicOn();
    void OnClickMusicOff();
    void OnClickSupport();
    void OnClickClose();
    void UpdateStatus();
    void ShowSoundOn(bool visible);
    void ShowSoundOff(bool visible);
    void ShowMusicOn(bool visible);
    void ShowMusicOff(bool visible);
    void Show(bool visible);
    void Init();

    void Awake() override;
    void OnDestroy() override;

private:
    static void StoreSound(bool on);
    static void StoreMusic(bool on);

    engine::Handle<engine::Node> mSoundOnButton;
    engine::Handle<engine::Node> mSoundOffButton;
    engine::Handle<engine::Node> mMusicOnButton;
    engine::Handle<engine::Node> mMusicOffButton;
    bool mInit = false;
};
