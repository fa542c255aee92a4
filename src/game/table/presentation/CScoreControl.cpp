#include "game/table/presentation/CScoreControl.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"

namespace {
engine::Node* Child(engine::Node* target, const char* name) {
    return target ? target->Find(name) : nullptr;
}
} // namespace

std::unique_ptr<CScoreControl> CScoreControl::Create(engine::Node* target) {
    auto badge = std::make_unique<CScoreControl>();
    badge->Init(target);
    return badge;
}

CScoreControl* CScoreControl::Init(engine::Node* target) {
    mTarget = target;
    mTransform = target;
    mScore = CUIUtil::FindText(target, "score/text");
    mScoreRoot = Child(target, "score");
    mBlackJack = Child(target, "blackjack");
    mScore21 = Child(target, "score21");
    mWin = Child(target, "win");
    mLose = Child(target, "lose");
    mBust = Child(target, "bust");
    return this;
}

void CScoreControl::Show(bool visible) {
    CUIUtil::Show(mTarget.Get(), visible);
}

bool CScoreControl::IsVisible() const {
    engine::Node* n = mTarget.Get();
    return n && n->IsActiveSelf();
}

void CScoreControl::SetScore(const std::string& text) {
    if (engine::Text* t = mScore.Get())
        t->SetText(text);
    CUIUtil::Show(mScoreRoot.Get(), true);
    HideAllBut(mScoreRoot.Get());
}

std::string CScoreControl::GetScoreText() const {
    engine::Text* t = mScore.Get();
    return t ? t->GetText() : std::string();
}

void CScoreControl::ShowScore(bool visible) {
    CUIUtil::Show(mScoreRoot.Get(), visible);
}

void CScoreControl::ShowBlackJack(bool visible) {
    ShowMark(mBlackJack, visible);
}
void CScoreControl::ShowScore21(bool visible) {
    ShowMark(mScore21, visible);
}
void CScoreControl::ShowWin(bool visible) {
    ShowMark(mWin, visible);
}
void CScoreControl::ShowLose(bool visible) {
    ShowMark(mLose, visible);
}
void CScoreControl::ShowBust(bool visible) {
    ShowMark(mBust, visible);
}

void CScoreControl::ShowMark(const engine::Handle<engine::Node>& mark, bool visible) {
    CUIUtil::Show(mark.Get(), visible);
    if (visible) {
        CUIUtil::Show(mScoreRoot.Get(), false);
        HideAllBut(mark.Get());
    }
}

void CScoreControl::HideAllBut(const engine::Node* keep) {
    for (const auto* mark : {&mBlackJack, &mScore21, &mWin, &mLose, &mBust})
        if (mark->Get() != keep)
            CUIUtil::Show(mark->Get(), false);
}

void CScoreControl::SetPos(float x, float y) {
    CUIUtil::SetPos(mTransform.Get(), x, y);
}
