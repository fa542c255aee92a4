#pragma once
// The settings panel: the sound switch (two faces, "sndon" while sound is on, "sndoff" while it is off),
// a button to the support form and a close button. The switch acts on the sound manager at once and the
// choice is kept in the settings store (SOUND_KEY), so a player who turned the sound off is not greeted
// by music at the next launch: the game manager applies it with ApplyStoredSound after adding the sound
// manager.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}

class CUISetting : public engine::Component {
public:
    // Settings-store integer: 0 sound off, anything else (or absent) on.
    static constexpr const char* SOUND_KEY = "snd";

    // Puts the stored choice into the sound manager (nothing when either is missing).
    static void ApplyStoredSound();

    void Open();
    void Close();
    void OnClickSoundOn();
    void OnClickSoundOff();
    void OnClickSupport();
    void OnClickStats(); // the statistics and table-options popup
    void OnClickClose();
    void UpdateStatus();
    void ShowSoundOn(bool visible);
    void ShowSoundOff(bool visible);
    void Show(bool visible);
    void Init();

    void Awake() override;
    void OnDestroy() override;

private:
    static void StoreSound(bool on);

    engine::Handle<engine::Node> mSoundOnButton;
    engine::Handle<engine::Node> mSoundOffButton;
    bool mInit = false;
};
