#include "game/popups/CUISetting.h"

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "frame/CUIUtil.h"
#include "game/coach/CTableWatch.h"
#include "game/popups/CUIDrill.h"
#include "game/popups/CUIStats.h"
#include "game/popups/CUISupport.h"
#include "game/popups/CUITerm.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "services/UIMANAGER/CUIManager.h"

using SOUND_MANAGER::CSoundManager;

void CUISetting::ApplyStoredSound() {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    CSoundManager* sound = CSoundManager::GetInstance();
    if (store && sound) {
        sound->EnableSound(store->GetInt(SOUND_KEY, 1) != 0);
        sound->EnableMusic(store->GetInt(MUSIC_KEY, 1) != 0);
    }
}

void CUISetting::StoreSound(bool on) {
    if (engine::SettingsStore* store = engine::SettingsStore::Current())
        store->SetInt(SOUND_KEY, on ? 1 : 0);
}

void CUISetting::StoreMusic(bool on) {
    if (engine::SettingsStore* store = engine::SettingsStore::Current())
        store->SetInt(MUSIC_KEY, on ? 1 : 0);
}

void CUISetting::SetFastPlay(bool on) {
    CFastPlay::Set(on);
}

void CUISetting::Awake() {
    UIMANAGER::CUIManager::GetInstance().SetSetting(this);
    Show(false);
}

void CUISetting::OnDestroy() {
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    if (ui.GetSetting() == this)
        ui.SetSetting(nullptr);
}

void CUISetting::Init() {
    engine::Node* self = GetNode();
    mSoundOnButton = self->Find("sndon");
    mSoundOffButton = self->Find("sndoff");
    mMusicOnButton = self->Find("muson");
    mMusicOffButton = self->Find("musoff");
    mFastOnButton = self->Find("faston");
    mFastOffButton = self->Find("fastoff");
    mCoachOnButton = self->Find("coachon");
    mCoachOffButton = self->Find("coachoff");
    mFairOnButton = self->Find("fairon");
    mFairOffButton = self->Find("fairoff");
    mRules = self->Find("rules");
    CUIUtil::AddButtonListener(self, "sndon", engine::Bind(this, &CUISetting::OnClickSoundOn));
    CUIUtil::AddButtonListener(self, "sndoff", engine::Bind(this, &CUISetting::OnClickSoundOff));
    CUIUtil::AddButtonListener(self, "muson", engine::Bind(this, &CUISetting::OnClickMusicOn));
    CUIUtil::AddButtonListener(self, "musoff", engine::Bind(this, &CUISetting::OnClickMusicOff));
    CUIUtil::AddButtonListener(self, "supportbtn", engine::Bind(this, &CUISetting::OnClickSupport));
    CUIUtil::AddButtonListener(self, "statsbtn", engine::Bind(this, &CUISetting::OnClickStats));
    CUIUtil::AddButtonListener(self, "termsbtn", engine::Bind(this, &CUISetting::OnClickTerms));
    // A browser opens a tab only inside the tap itself: the page learns beforehand what this opens.
    if (engine::Platform* platform = engine::Platform::Current())
        if (engine::UrlOpener* urls = platform->GetUrlOpener();
            urls && !platform->Settings().termsHost.empty())
            if (engine::Button* b = CUIUtil::FindButton(self, "termsbtn"))
                urls->ArmLink(*b, TermsUrl());
    CUIUtil::AddButtonListener(self, "closebtn", engine::Bind(this, &CUISetting::OnClickClose));
    CUIUtil::AddButtonListener(self, "faston", engine::Bind(this, &CUISetting::OnClickFastOn));
    CUIUtil::AddButtonListener(self, "fastoff", engine::Bind(this, &CUISetting::OnClickFastOff));
    CUIUtil::AddButtonListener(self, "coachon", engine::Bind(this, &CUISetting::OnClickCoachOn));
    CUIUtil::AddButtonListener(self, "coachoff", engine::Bind(this, &CUISetting::OnClickCoachOff));
    CUIUtil::AddButtonListener(self, "fairon", engine::Bind(this, &CUISetting::OnClickFairOn));
    CUIUtil::AddButtonListener(self, "fairoff", engine::Bind(this, &CUISetting::OnClickFairOff));
    CUIUtil::AddButtonListener(self, "rulesbtn", engine::Bind(this, &CUISetting::OnClickRules));
    CUIUtil::AddButtonListener(self, "rules/closebtn", engine::Bind(this, &CUISetting::OnClickRulesClose));
    CUIUtil::AddButtonListener(self, "accessbtn", engine::Bind(this, &CUISetting::OnClickAccess));
    CUIUtil::AddButtonListener(self, "drillbtn", engine::Bind(this, &CUISetting::OnClickDrill));
    UpdateStatus();
}

void CUISetting::Open() {
    if (!mInit) {
        mInit = true;
        Init();
    } else {
        UpdateStatus();
    }
    Show(true);
}

void CUISetting::Close() {
    CUIUtil::Show(mRules.Get(), false);
    CUIUtil::Show(GetNode()->Find("access"), false);
    if (CUIDrill* drill = Drill())
        drill->Close();
    Show(false);
}

void CUISetting::CloseTop() {
    engine::Node* access = GetNode()->Find("access");
    CUIDrill* drill = Drill();
    if (IsRulesShown())
        OnClickRulesClose();
    else if (drill && drill->IsShown())
        drill->Close();
    else if (access && access->IsActiveSelf())
        CUIUtil::Show(access, false);
    else
        Close();
}

void CUISetting::OnClickAccess() {
    CUIUtil::Show(GetNode()->Find("access"), true);
}

CUIDrill* CUISetting::Drill() const {
    const engine::Node* node = GetNode()->Find("drill");
    return node ? node->GetComponent<CUIDrill>() : nullptr;
}

void CUISetting::OnClickDrill() {
    CUIDrill* drill = Drill();
    if (drill && !drill->Open())
        UIMANAGER::CUIManager::GetInstance().OpenMsgBox("Drill", DRILL_IN_ROUND_TEXT);
}

// The switch shows what is on now; a tap turns it the other way.
void CUISetting::OnClickFastOn() {
    SetFastPlay(false);
    ShowFast(false);
}

void CUISetting::OnClickFastOff() {
    SetFastPlay(true);
    ShowFast(true);
}

void CUISetting::ShowFast(bool on) {
    CUIUtil::Show(mFastOnButton.Get(), on);
    CUIUtil::Show(mFastOffButton.Get(), !on);
}

void CUISetting::OnClickCoachOn() {
    SetCoach(false);
}

void CUISetting::OnClickCoachOff() {
    SetCoach(true);
}

void CUISetting::OnClickFairOn() {
    SetFairness(false);
}

void CUISetting::OnClickFairOff() {
    SetFairness(true);
}

void CUISetting::SetCoach(bool on) {
    if (CTableWatch* watch = CTableWatch::GetInstance())
        watch->ShowCoach(on); // applied to the table at once
    else if (engine::SettingsStore* store = engine::SettingsStore::Current())
        store->SetInt(CTableWatch::COACH_KEY, on ? 1 : 0);
    ShowTableSwitches();
}

void CUISetting::SetFairness(bool on) {
    if (CTableWatch* watch = CTableWatch::GetInstance())
        watch->ShowFairness(on);
    else if (engine::SettingsStore* store = engine::SettingsStore::Current())
        store->SetInt(CTableWatch::FAIRNESS_KEY, on ? 1 : 0);
    ShowTableSwitches();
}

// The faces show what is stored, so a switch the store did not take does not look switched.
void CUISetting::ShowTableSwitches() {
    const bool coach = CTableWatch::IsCoachShown();
    CUIUtil::Show(mCoachOnButton.Get(), coach);
    CUIUtil::Show(mCoachOffButton.Get(), !coach);
    const bool fair = CTableWatch::IsFairnessShown();
    CUIUtil::Show(mFairOnButton.Get(), fair);
    CUIUtil::Show(mFairOffButton.Get(), !fair);
}

void CUISetting::OnClickRules() {
    CUIUtil::Show(mRules.Get(), true);
}

void CUISetting::OnClickRulesClose() {
    CUIUtil::Show(mRules.Get(), false);
}

bool CUISetting::IsRulesShown() const {
    const engine::Node* rules = mRules.Get();
    return rules && rules->IsActiveSelf();
}

void CUISetting::OnClickSoundOn() {
    if (CSoundManager* sound = CSoundManager::GetInstance()) {
        sound->EnableSound(false);
        sound->StopAllEffect();
        sound->SilenceMusic();
    }
    StoreSound(false);
    ShowSoundOff(true);
    ShowSoundOn(false);
}

void CUISetting::OnClickSoundOff() {
    if (CSoundManager* sound = CSoundManager::GetInstance()) {
        sound->EnableSound(true);
        // The table music comes back (faded in); a one-shot tune that was cut is not played again.
        sound->PlayLastMusic();
    }
    StoreSound(true);
    ShowSoundOn(true);
    ShowSoundOff(false);
}

void CUISetting::OnClickMusicOn() {
    if (CSoundManager* sound = CSoundManager::GetInstance()) {
        sound->EnableMusic(false);
        sound->SilenceMusic();
    }
    StoreMusic(false);
    ShowMusicOff(true);
    ShowMusicOn(false);
}

void CUISetting::OnClickMusicOff() {
    if (CSoundManager* sound = CSoundManager::GetInstance()) {
        sound->EnableMusic(true);
        sound->PlayLastMusic(); // nothing while the sound switch is off
    }
    StoreMusic(true);
    ShowMusicOn(true);
    ShowMusicOff(false);
}

void CUISetting::OnClickSupport() {
    Show(false);
    if (CUISupport* support = UIMANAGER::CUIManager::GetInstance().GetSupport())
        support->Open();
}

void CUISetting::OnClickStats() {
    Show(false);
    if (CUIStats* stats = UIMANAGER::CUIManager::GetInstance().GetStats())
        stats->Open();
}

std::string CUISetting::TermsUrl() {
    const engine::Platform* platform = engine::Platform::Current();
    return "https://" + (platform ? platform->Settings().termsHost : std::string()) + CUITerm::TERMS_PATH;
}

void CUISetting::OnClickTerms() {
    // The terms are accepted once, at the first launch; here they are only read again.
    engine::Platform* platform = engine::Platform::Current();
    engine::UrlOpener* urls = platform ? platform->GetUrlOpener() : nullptr;
    const std::string url = TermsUrl();
    if (!urls || !platform || platform->Settings().termsHost.empty()) {
        engine::Log::Error("cannot open " + url);
        return;
    }
    urls->OpenURL(url, [url](bool opened) {
        if (!opened)
            UIMANAGER::CUIManager::GetInstance().OpenMsgBox(
                "Tablora", "No web browser could be opened. The terms are at\n" + url);
    });
}

void CUISetting::OnClickClose() {
    if (GetNode()->IsActiveSelf())
        Close();
}

void CUISetting::UpdateStatus() {
    CSoundManager* sound = CSoundManager::GetInstance();
    const bool off = sound && (!sound->IsSoundEnabled() || sound->GetVolume() < 0.01f);
    ShowSoundOff(off);
    ShowSoundOn(!off);
    const bool musicOff = sound && !sound->IsMusicEnabled();
    ShowMusicOff(musicOff);
    ShowMusicOn(!musicOff);
    ShowFast(IsFastPlay());
    ShowTableSwitches();
}

void CUISetting::ShowSoundOn(bool visible) {
    CUIUtil::Show(mSoundOnButton.Get(), visible);
}
void CUISetting::ShowSoundOff(bool visible) {
    CUIUtil::Show(mSoundOffButton.Get(), visible);
}
void CUISetting::ShowMusicOn(bool visible) {
    CUIUtil::Show(mMusicOnButton.Get(), visible);
}
void CUISetting::ShowMusicOff(bool visible) {
    CUIUtil::Show(mMusicOffButton.Get(), visible);
}
void CUISetting::Show(bool visible) {
    CUIUtil::Show(GetNode(), visible);
}
