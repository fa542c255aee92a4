#pragma once
// The settings panel: the sound switch (two faces, "sndon" while sound is on, "sndoff" while it is off),
// beside it the music switch ("muson" / "musoff": the music alone, the effects play on), a button to the
// support form and a close button. The switches act on the sound manager at once and the choices are
// kept in the settings store (SOUND_KEY, MUSIC_KEY), so a player who turned the sound off is not greeted
// by music at the next launch: the game manager applies them with ApplyStoredSound after adding the
// sound manager.
//
// The fast play switch ("faston" / "fastoff", off by default) runs the round's delays and animations at
// FAST_PLAY_SPEED: it sets the scene's time scale, which the tweens and the delayed actions follow, and is
// kept in the settings store (FAST_KEY). The rules button shows the table's rules ("rules", closed by its
// own close button or the back key).
//
// What the table shows beyond the game, off by default: the strategy coach ("coachon" / "coachoff") and the
// deck fingerprint with its Cut button ("fairon" / "fairoff"), kept in the settings store as the table
// watch's COACH_KEY and FAIRNESS_KEY; "statsbtn" opens the statistics popup.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/CFastPlay.h"

namespace engine {
class Node;
}
class CUIDrill;

class CUISetting : public engine::Component {
public:
    // Settings-store integer: 0 sound off, anything else (or absent) on.
    static constexpr const char* SOUND_KEY = "snd";
    // Settings-store integer: 0 music off, anything else (or absent) on.
    static constexpr const char* MUSIC_KEY = "mus";
    // The fast play choice is CFastPlay's (the table puts it back without knowing this panel).
    static constexpr const char* FAST_KEY = CFastPlay::FAST_KEY;
    static constexpr float FAST_PLAY_SPEED = CFastPlay::FAST_PLAY_SPEED;

    // Puts the stored choice into the sound manager (nothing when either is missing).
    static void ApplyStoredSound();
    // Puts the stored fast play choice into the current scene's time scale.
    static void ApplyStoredFastPlay() { CFastPlay::ApplyStored(); }
    static bool IsFastPlay() { return CFastPlay::IsOn(); }

    void Open();
    void Close();
    void OnClickSoundOn();
    void OnClickSoundOff();
    void OnClickMusicOn();
    void OnClickMusicOff();
    void OnClickSupport();
    void OnClickStats(); // the statistics and table-options popup
    void OnClickTerms(); // the terms page, to read again after accepting them
    static std::string TermsUrl();
    void OnClickClose();
    void OnClickFastOn();
    void OnClickFastOff();
    void OnClickCoachOn();
    void OnClickCoachOff();
    void OnClickFairOn();
    void OnClickFairOff();
    void OnClickRules();
    // The accessibility page ("access", CUIAccess): deck colours, text size, calm motion.
    void OnClickAccess();
    // The decision drill ("drill", CUIDrill), between rounds only; in a round the message box says so.
    void OnClickDrill();
    static constexpr const char* DRILL_IN_ROUND_TEXT =
        "The drill opens between rounds: finish this round first.";
    void OnClickRulesClose();
    bool IsRulesShown() const;
    // The back key: closes the rules when they are up, else the panel.
    void CloseTop();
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
    CUIDrill* Drill() const;
    static void StoreSound(bool on);
    static void StoreMusic(bool on);
    static void SetFastPlay(bool on);
    void ShowFast(bool on);
    // Switches the coach (or the fingerprint) and shows the switch's face for what is stored.
    void SetCoach(bool on);
    void SetFairness(bool on);
    void ShowTableSwitches();

    engine::Handle<engine::Node> mSoundOnButton;
    engine::Handle<engine::Node> mSoundOffButton;
    engine::Handle<engine::Node> mMusicOnButton;
    engine::Handle<engine::Node> mMusicOffButton;
    engine::Handle<engine::Node> mFastOnButton;
    engine::Handle<engine::Node> mFastOffButton;
    engine::Handle<engine::Node> mCoachOnButton;
    engine::Handle<engine::Node> mCoachOffButton;
    engine::Handle<engine::Node> mFairOnButton;
    engine::Handle<engine::Node> mFairOffButton;
    engine::Handle<engine::Node> mRules;
    bool mInit = false;
};
