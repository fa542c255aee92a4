#include "game/popups/CUIMsgBox.h"

#include "engine/core/Bind.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"
#include "services/UIMANAGER/CUIManager.h"

void CUIMsgBox::Awake() {
    UIMANAGER::CUIManager::GetInstance().SetMsgBox(this);
    engine::Node* self = GetNode();
    mTitle = CUIUtil::FindText(self, "TITLE");
    mMsg = CUIUtil::FindText(self, "TEXT");
    mButtonOk = CUIUtil::FindButton(self, "okbtn");
    mButtonYes = CUIUtil::FindButton(self, "yesbtn");
    mButtonNo = CUIUtil::FindButton(self, "nobtn");
    CUIUtil::AddButtonListener(mButtonOk.Get(), engine::Bind(this, &CUIMsgBox::OnClickOk));
    CUIUtil::AddButtonListener(mButtonYes.Get(), engine::Bind(this, &CUIMsgBox::OnClickYes));
    CUIUtil::AddButtonListener(mButtonNo.Get(), engine::Bind(this, &CUIMsgBox::OnClickNo));
    mHome = self->GetParent();
    for (engine::Node* n = self; n && n->GetParent(); n = n->GetParent())
        if (!n->GetParent()->GetParent())
            mHomeCanvas = n;
    mTermClosedListener = UIMANAGER::CUIManager::GetInstance().TermClosed().Add(engine::Guard(this, [this] {
        engine::Node* home = mHome.Get();
        if (home && GetNode()->GetParent() != home)
            GetNode()->SetParent(home, false);
    }));
    Show(false);
}

void CUIMsgBox::OnDestroy() {
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    ui.TermClosed().Remove(mTermClosedListener);
    if (ui.GetMsgBox() == this)
        ui.SetMsgBox(nullptr);
}

void CUIMsgBox::Open(const std::string& title, const std::string& msg) {
    ShowOk(true);
    ShowYes(false);
    ShowNo(false);
    mCallback = nullptr;
    SetTexts(title, msg);
    Show(true);
}

void CUIMsgBox::OpenSelect(const std::string& title, const std::string& msg, OnResult callback) {
    ShowOk(false);
    ShowYes(true);
    ShowNo(true);
    mCallback = std::move(callback);
    SetTexts(title, msg);
    Show(true);
}

void CUIMsgBox::Close() {
    Show(false);
}

void CUIMsgBox::OnClickOk() {
    Show(false);
}
void CUIMsgBox::OnClickYes() {
    Answer(true);
}
void CUIMsgBox::OnClickNo() {
    Answer(false);
}

void CUIMsgBox::Answer(bool yes) {
    Show(false);
    // A copy: the callback may open the box again and replace mCallback while it runs.
    if (OnResult callback = mCallback)
        callback(yes);
}

void CUIMsgBox::SetTexts(const std::string& title, const std::string& msg) {
    if (engine::Text* t = mTitle.Get())
        t->SetText(title);
    if (engine::Text* t = mMsg.Get())
        t->SetText(msg);
}

engine::Node* CUIMsgBox::CanvasAbove() const {
    engine::Node* own = mHomeCanvas.Get();
    engine::Node* root = own ? own->GetParent() : nullptr;
    if (!root)
        return nullptr;
    engine::Node* above = nullptr;
    for (size_t i = static_cast<size_t>(own->GetSiblingIndex()) + 1; i < root->GetChildCount(); ++i) {
        engine::Node* n = root->GetChild(i);
        if (n->IsActiveSelf() && !n->IsDestroyPending() && n->GetComponent<engine::CanvasScaler>())
            above = n;
    }
    return above;
}

void CUIMsgBox::Show(bool visible) {
    engine::Node* self = GetNode();
    if (!self)
        return;
    if (visible) {
        engine::Node* target = CanvasAbove();
        if (!target)
            target = mHome.Get();
        if (target && self->GetParent() != target)
            self->SetParent(target, false);
        self->SetAsLastSibling();
    }
    CUIUtil::Show(self, visible);
    if (!visible)
        if (engine::Node* home = mHome.Get(); home && self->GetParent() != home)
            self->SetParent(home, false);
}

void CUIMsgBox::ShowOk(bool visible) {
    if (engine::Button* b = mButtonOk.Get())
        CUIUtil::Show(b->GetNode(), visible);
}
void CUIMsgBox::ShowYes(bool visible) {
    if (engine::Button* b = mButtonYes.Get())
        CUIUtil::Show(b->GetNode(), visible);
}
void CUIMsgBox::ShowNo(bool visible) {
    if (engine::Button* b = mButtonNo.Get())
        CUIUtil::Show(b->GetNode(), visible);
}

bool CUIMsgBox::IsShown() const {
    return GetNode() && GetNode()->IsActiveInHierarchy();
}
std::string CUIMsgBox::GetTitle() const {
    return mTitle.Get() ? mTitle->GetText() : std::string();
}
std::string CUIMsgBox::GetMessage() const {
    return mMsg.Get() ? mMsg->GetText() : std::string();
}
