#include "game/popups/CUISetting.h"

#include "engine/core/Bind.h"
#include "engine/core/Node.h"
#include "engine/store/SettingsStore.h"
#include "frame/CUIUtil.h"
#include "game/popups/CUIStats.h"
#include "game/popups/CUISupport.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "services/UIMANAGER/CUIManager.h"

using SOUND_MANAGER::CSoundManager;

void CUISetting::ApplyStoredSound() {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    CSoundManager* sound = CSoundManager::GetInstance();
    if (store && sound)
        sound->EnableSound(store->GetInt(SOUND_KEY, 1) != 0);
}

void CUISetting::StoreSound(bool on) {
    if (engine::SettingsStore* store = engine::SettingsStore::Current())
        store->SetInt(SOUND_KEY, on ? 1 : 0);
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
    CUIUtil::AddButtonListener(self, "sndon", engine::Bind(this, &CUISetting::OnClickSoundOn));
    CUIUtil::AddButtonListener(self, "sndoff", engine::Bind(this, &CUISetting::OnClickSoundOff));
    CUIUtil::AddButtonListener(self, "supportbtn", engine::Bind(this, &CUISetting::OnClickSupport));
    CUIUtil::AddButtonListener(self, "statsbtn", engine::Bind(this, &CUISetting::OnClickStats));
    CUIUtil::AddButtonListener(self, "closebtn", engine::Bind(this, &CUISetting::OnClickClose));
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
    Show(false);
}

void CUISetting::OnClickSoundOn() {
    if (CSoundManager* sound = CSoundManager::GetInstance()) {
        sound->EnableSound(false);
        sound->StopAllEffect();
        sound->StopAllMusic();
    }
    StoreSound(false);
    ShowSoundOff(true);
    ShowSoundOn(false);
}

void CUISetting::OnClickSoundOff() {
    if (CSoundManager* sound = CSoundManager::GetInstance()) {
        sound->EnableSound(true);
        sound->PlayMusic(sound->GetLastMusicId(), true, nullptr);
    }
    StoreSound(true);
    ShowSoundOn(true);
    ShowSoundOff(false);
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

void CUISetting::OnClickClose() {
    if (GetNode()->IsActiveSelf())
        Show(false);
}

void CUISetting::UpdateStatus() {
    CSoundManager* sound = CSoundManager::GetInstance();
    const bool off = sound && (!sound->IsSoundEnabled() || sound->GetVolume() < 0.01f);
    ShowSoundOff(off);
    ShowSoundOn(!off);
}

void CUISetting::ShowSoundOn(bool visible) {
    CUIUtil::Show(mSoundOnButton.Get(), visible);
}
void CUISetting::ShowSoundOff(bool visible) {
    CUIUtil::Show(mSoundOffButton.Get(), visible);
}
void CUISetting::Show(bool visible) {
    CUIUtil::Show(GetNode(), visible);
}
