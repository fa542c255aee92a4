#include "game/CGameManager.h"

#include <string>
#include <utility>

#include "engine/assets/ComponentFields.h"
#include "engine/core/Bind.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CanvasScaler.h"
#include "frame/CRandomUtil.h"
#include "game/access/CAccessSettings.h"
#include "game/access/CControlMirror.h"
#include "game/access/CDeckStyle.h"
#include "game/access/CTableAnnouncer.h"
#include "game/coach/CKeyboardPlay.h"
#include "game/coach/CTableWatch.h"
#include "game/popups/CUISetting.h"
#include "game/table/CBlackJack.h"
#include "services/CRoundStats.h"
#include "services/CTableChoice.h"
#include "services/CUserData.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "services/UIMANAGER/CUIManager.h"

CGameManager* CGameManager::mInstance = nullptr;

namespace {
constexpr float REFERENCE_WIDTH = 1366.0f;
constexpr float REFERENCE_HEIGHT = 768.0f;
} // namespace

void CGameManager::Configure(const engine::ComponentFields& f) {
    mCanvasTerm = f.NodeRef("mCanvasTerm");
    mUICanvas = f.NodeRef("mUICanvas");
    mIAP = f.NodeRef("mIAP");
}

void CGameManager::Awake() {
    engine::Log::Info("screen width = " + std::to_string(engine::Application::GetScreenWidth()) +
                      ", height = " + std::to_string(engine::Application::GetScreenHeight()));
    mTransform = GetNode();
    UpdateScale();
    CRandomUtil::InitRandom();
    mInstance = this;
    GetNode()->SetKeepAcrossScenes(true);
    mTermClosedListener = UIMANAGER::CUIManager::GetInstance().TermClosed().Add(
        engine::Guard(this, [this] { DestroyTermCanvas(); }));
}

void CGameManager::Start() {
    if (engine::Node* iap = mIAP.Get())
        iap->SetActive(true);
    engine::Application::SetTargetFrameRate(60);
    CUserData& userData = CUserData::GetInstance().Init();
    userData.Load();
    // Once, on screen: a player whose saved chips were damaged must not just find 1,000 in their place.
    // Opened from the first frames, once the message box is there and has started (before, it is lost).
    mLoadNotice = userData.TakeLoadNotice();
    GetNode()->AddComponent<SOUND_MANAGER::CSoundManager>();
    CUISetting::ApplyStoredSound();
    CUISetting::ApplyStoredFastPlay();
    CAccessSettings::Apply();
    AddTableController();
    if (userData.GetTermAndCondition() == 1)
        DestroyTermCanvas();
    else
        mNeedTermAndCondition = true;
}

void CGameManager::Update() {
    // A desktop window can be resized at any time; a phone's screen is fitted once, at creation.
    if (!engine::Application::IsMobilePlatform())
        if (engine::Scene* scene = GetScene(); scene && !(scene->GetScreenSize() == mFittedScreen))
            UpdateScale();
    ProcessDelayedAction();
    ShowLoadNotice();
    if (mNeedTermAndCondition && UIMANAGER::CUIManager::GetInstance().OpenTerm())
        mNeedTermAndCondition = false;
    CheckBackKey();
}

bool CGameManager::NeedsNextFrame() const {
    if (CheckEnabledAction() || mNeedTermAndCondition || mLoadNotice)
        return true;
    const engine::Scene* scene = GetScene();
    return !engine::Application::IsMobilePlatform() && scene && !(scene->GetScreenSize() == mFittedScreen);
}

void CGameManager::OnDestroy() {
    UIMANAGER::CUIManager::GetInstance().TermClosed().Remove(mTermClosedListener);
    if (mInstance == this)
        mInstance = nullptr;
}

void CGameManager::AddTableController() {
    auto* table = GetNode()->AddComponent<CBlackJack>();
    table->SetDelayedActions(&mDelayedActions);
    table->SetUIRoot(mUICanvas.Get());
    // The table kept from the last session, before its statistics load and any round resumes.
    std::optional<std::string> tableNotice;
    const BLACK_JACK::CTableRules rules =
        CTableChoice::Stored(engine::SettingsStore::Current(), &tableNotice);
    table->SetTableRules(rules);
    CRoundStats::GetInstance().SetTable(rules);
    if (tableNotice)
        mLoadNotice = mLoadNotice ? *mLoadNotice + "\n\n" + *tableNotice : *tableNotice;
    GetNode()->AddComponent<CTableWatch>()->SetUIRoot(mUICanvas.Get());
    GetNode()->AddComponent<CKeyboardPlay>()->SetUIRoot(mUICanvas.Get());
    GetNode()->AddComponent<CTableAnnouncer>()->SetUIRoot(mUICanvas.Get());
    GetNode()->AddComponent<CControlMirror>();
    GetNode()->AddComponent<CDeckStyle>();
}

void CGameManager::CheckBackKey() {
    engine::Scene* scene = GetScene();
    if (!scene || !scene->GetBackKeyDown())
        return;
    // The store's purchase sheet takes the key (it cancels the purchase).
    if (const auto* store = engine::Platform::Purchases(); store && store->IsSheetShowing())
        return;
    // The key closes the popup on top first; only at the bare table (or the terms) it asks to quit.
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    if (ui.CloseTopPopup())
        return;
    const CBlackJack* table = CBlackJack::GetInstance();
    const bool inRound = table && table->GetGameStatus() != CBlackJack::GS_IDLE;
    ui.OpenSelectMsgBox("Tablora", inRound ? QUIT_IN_ROUND_TEXT : QUIT_TEXT,
                        engine::Guard(this, [this](bool yes) { OnQuitResult(yes); }));
}

void CGameManager::UpdateScale() {
    engine::Scene* scene = GetScene();
    const int width = engine::Application::GetScreenWidth();
    const int height = engine::Application::GetScreenHeight();
    if (scene) {
        scene->MainCamera().orthographicSize = static_cast<float>(height / 2);
        mFittedScreen = scene->GetScreenSize();
    }

    float s = static_cast<float>(height) / REFERENCE_HEIGHT;
    float match = 1;
    if (s * REFERENCE_WIDTH > static_cast<float>(width)) {
        s = static_cast<float>(width) / REFERENCE_WIDTH;
        match = 0;
    }
    if (engine::Node* self = mTransform.Get())
        self->SetLocalScale({s, s, 1});
    if (engine::Node* canvas = mUICanvas.Get())
        if (auto* scaler = canvas->GetComponent<engine::CanvasScaler>()) {
            scaler->SetMatchWidthOrHeight(match);
            scaler->SetScaleFactor(s);
        }
}

void CGameManager::ShowLoadNotice() {
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    if (!mLoadNotice || !ui.GetMsgBox<engine::Component>())
        return;
    ui.OpenMsgBox("Tablora", *std::exchange(mLoadNotice, std::nullopt));
}

void CGameManager::DestroyTermCanvas() {
    if (engine::Node* canvas = mCanvasTerm.Get()) {
        canvas->Destroy();
        mCanvasTerm.Reset();
    }
}

void CGameManager::AddDelayedActon(const CDelayedAction& action) {
    mDelayedActions.Add(action);
}

void CGameManager::ProcessDelayedAction() {
    // The scene's time scale is the fast play switch: the round's pauses run with its tweens.
    const engine::Scene* scene = GetScene();
    mDelayedActions.Process(engine::Clock::Get().FrameTime() * (scene ? scene->GetTimeScale() : 1.0f));
}

bool CGameManager::CheckEnabledAction() const {
    return mDelayedActions.HasEnabled();
}

void CGameManager::OnQuitResult(bool yes) {
    if (yes)
        engine::Application::Quit();
}
