#include "game/popups/CUITerm.h"

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frame/CUIUtil.h"
#include "services/CUserData.h"
#include "services/UIMANAGER/CUIManager.h"

void CUITerm::Awake() {
    UIMANAGER::CUIManager::GetInstance().SetTerm(this);
    Show(false);
}

void CUITerm::OnDestroy() {
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    if (ui.GetTerm() == this)
        ui.SetTerm(nullptr);
}

void CUITerm::Init() {
    engine::Node* self = GetNode();
    mTermToggle = CUIUtil::FindToggle(self, "checkTerm");
    mConditionToggle = CUIUtil::FindToggle(self, "checkCondition");
    if (engine::Toggle* t = mTermToggle.Get())
        t->SetIsOnWithoutNotify(false);
    if (engine::Toggle* t = mConditionToggle.Get())
        t->SetIsOnWithoutNotify(false);
    mOkButton = CUIUtil::FindButton(self, "ok_btn");
    if (engine::Button* ok = mOkButton.Get())
        ok->SetInteractable(false);
    CUIUtil::AddButtonListener(mOkButton.Get(), engine::Bind(this, &CUITerm::OnClickOk));
    CUIUtil::AddButtonListener(self, "Term/Viewport/Content/Button",
                               engine::Bind(this, &CUITerm::OnClickViewFullTerm));
    CUIUtil::AddButtonListener(self, "Condition/Viewport/Content/Button",
                               engine::Bind(this, &CUITerm::OnClickViewFullCondition));
    // A browser opens a tab only inside the tap itself: the page learns beforehand what these open.
    if (engine::Platform* platform = engine::Platform::Current())
        if (engine::UrlOpener* urls = platform->GetUrlOpener();
            urls && !platform->Settings().termsHost.empty())
            for (const auto& [button, path] : {std::pair{"Term/Viewport/Content/Button", TERMS_PATH},
                                               std::pair{"Condition/Viewport/Content/Button", PRIVACY_PATH}})
                if (engine::Button* b = CUIUtil::FindButton(self, button))
                    urls->ArmLink(*b, "https://" + platform->Settings().termsHost + path);
    CUIUtil::AddToggleListener(mTermToggle.Get(), engine::Bind(this, &CUITerm::OnCheckTerm));
    CUIUtil::AddToggleListener(mConditionToggle.Get(), engine::Bind(this, &CUITerm::OnCheckCondition));
    mCheckTerm = false;
    mCheckCondition = false;
    Show(true);
}

void CUITerm::Open() {
    if (!mInit) {
        mInit = true;
        Init();
    }
    Show(true);
}

void CUITerm::Close() {
    Show(false);
}

void CUITerm::OnCheckTerm(bool isChecked) {
    mCheckTerm = isChecked;
    UpdateOkButton();
}

void CUITerm::OnCheckCondition(bool isChecked) {
    mCheckCondition = isChecked;
    UpdateOkButton();
}

void CUITerm::UpdateOkButton() {
    if (engine::Button* ok = mOkButton.Get())
        ok->SetInteractable(mCheckTerm && mCheckCondition);
}

void CUITerm::OnClickViewFullTerm() {
    OpenPage(TERMS_PATH);
}

void CUITerm::OnClickViewFullCondition() {
    OpenPage(PRIVACY_PATH);
}

void CUITerm::OpenPage(const char* path) {
    engine::Platform* platform = engine::Platform::Current();
    engine::UrlOpener* urls = platform ? platform->GetUrlOpener() : nullptr;
    const std::string host = platform ? platform->Settings().termsHost : std::string();
    const std::string url = "https://" + host + path;
    if (host.empty() || !urls) {
        OnPageOpened(url, false);
        return;
    }
    // The answer may come frames later (the desktop's opener ran and failed).
    urls->OpenURL(url, engine::Guard(this, [this, url](bool opened) { OnPageOpened(url, opened); }));
}

void CUITerm::OnPageOpened(const std::string& url, bool opened) {
    if (!opened)
        engine::Log::Error("cannot open " + url);
    // The address stays readable for a player whose desktop has no working browser opener.
    if (engine::Text* notice = CUIUtil::FindText(GetNode(), "notice"))
        notice->SetText(opened ? std::string() : "No web browser could be opened. The page is at\n" + url);
}

void CUITerm::OnClickOk() {
    if (!mCheckTerm || !mCheckCondition)
        return;
    CUserData::GetInstance().SaveTermandCondition();
    Show(false);
    UIMANAGER::CUIManager::GetInstance().OnTermClosed();
}

void CUITerm::Show(bool visible) {
    CUIUtil::Show(GetNode(), visible);
}
