#include "game/table/presentation/CBlackJackUI.h"

#include <string>
#include <utility>

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "frame/CDelayedActionQueue.h"
#include "frame/CUIUtil.h"
#include "game/table/presentation/CTableSound.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

CBlackJackUI::CBlackJackUI() = default;
CBlackJackUI::~CBlackJackUI() = default;

void CBlackJackUI::Init(SOUND_MANAGER::CSoundManager* sound, CDelayedActionQueue* queue, engine::Node* target,
                        engine::Node* score) {
    mUIMode = MODE_NONE;
    mAttached = true;
    mSound = sound;
    mQueue = queue;
    mTarget = target;
    if (!target)
        engine::Log::Error("table node not found: gameButton");
    if (!score)
        engine::Log::Error("table node not found: ScoreRoot");
    auto scoreNode = [score](const char* name) {
        engine::Node* n = score ? score->Find(name) : nullptr;
        if (score && !n)
            engine::Log::Error(std::string("table node not found: ScoreRoot/") + name);
        return n;
    };

    struct Wiring {
        engine::Handle<engine::Button>* button;
        const char* name;
        Handler handler;
    };
    const Wiring wiring[] = {
        {&mBtnClear, "clear", &CBlackJackUI::OnClickClear},
        {&mBtnDeal, "deal", &CBlackJackUI::OnClickDeal},
        {&mBtnSplit, "split", &CBlackJackUI::OnClickSplit},
        {&mBtnDoubleDown, "doubledown", &CBlackJackUI::OnClickDoubleDown},
        {&mBtnHit, "hit", &CBlackJackUI::OnClickHit},
        {&mBtnStand, "stand", &CBlackJackUI::OnClickStand},
        {&mBtnClearReGame, "clearregame", &CBlackJackUI::OnClickClearReGame},
        {&mBtnRebet, "rebet", &CBlackJackUI::OnClickRebet},
        {&mBtnDoubleBet, "doublebet", &CBlackJackUI::OnClickDoubleBet},
        {&mBtnDealReGame, "dealregame", &CBlackJackUI::OnClickDealReGame},
    };
    for (const Wiring& w : wiring) {
        *w.button = CUIUtil::FindButton(target, w.name);
        SetEventListener(w.button->Get(), w.handler);
    }

    mPlayerScore1 = CScoreControl::Create(scoreNode("PlayerScore"));
    mPlayerScore2 = CScoreControl::Create(scoreNode("SplitScore"));
    mDealerScore = CScoreControl::Create(scoreNode("DealerScore"));
    mPlayerScore1->Show(false);
    mPlayerScore2->Show(false);
    mDealerScore->Show(false);

    mPlayerArrow = scoreNode("playerarrow");
    mDealerArrow = scoreNode("dealerarrow");
    ShowPlayerArrow(false, 0);
    ShowDealerArrow(false, 0);
}

void CBlackJackUI::Clear() {
    mAttached = false;
}

bool CBlackJackUI::IsAttached() const {
    return mAttached;
}

void CBlackJackUI::SetEventListener(engine::Button* target, Handler listener) {
    if (!target)
        return;
    for (auto it = mRegistrations.begin(); it != mRegistrations.end();) {
        if (it->button.Get() == target && it->handler == listener) {
            target->RemoveClickListener(it->id);
            it = mRegistrations.erase(it);
        } else {
            ++it;
        }
    }
    const engine::ListenerId id = target->AddClickListener(engine::Bind(this, listener));
    mRegistrations.push_back({target, listener, id});
}

void CBlackJackUI::ShowButton(const engine::Handle<engine::Button>& button, bool isVisible) {
    if (engine::Button* b = button.Get())
        CUIUtil::Show(b->GetNode(), isVisible);
}

void CBlackJackUI::Enable(const engine::Handle<engine::Button>& button, bool isEnabled) {
    if (engine::Button* b = button.Get())
        b->SetInteractable(isEnabled);
}

void CBlackJackUI::ShowFirstButton(bool v) {
    ShowButton(mBtnClear, v);
    ShowButton(mBtnDeal, v);
}

void CBlackJackUI::ShowGameButton(bool v) {
    ShowButton(mBtnSplit, v);
    ShowButton(mBtnDoubleDown, v);
    ShowButton(mBtnHit, v);
    ShowButton(mBtnStand, v);
}

void CBlackJackUI::ShowReGameButton(bool v) {
    ShowButton(mBtnClearReGame, v);
    ShowButton(mBtnRebet, v);
    ShowButton(mBtnDoubleBet, v);
    ShowButton(mBtnDealReGame, v);
}

void CBlackJackUI::SetFirst(bool enableDeal) {
    if (!IsAttached())
        return;
    mUIMode = MODE_FIRST;
    ShowFirstButton(true);
    ShowGameButton(false);
    ShowReGameButton(false);
    Enable(mBtnClear, true);
    Enable(mBtnDeal, enableDeal);
    CUIUtil::Show(mTarget.Get(), true);
}

void CBlackJackUI::SetGame() {
    if (!IsAttached())
        return;
    mUIMode = MODE_GAME;
    ShowFirstButton(false);
    ShowGameButton(true);
    ShowReGameButton(false);
    for (const auto* b : {&mBtnSplit, &mBtnDoubleDown, &mBtnHit, &mBtnStand})
        Enable(*b, false);
    CUIUtil::Show(mTarget.Get(), true);
}

void CBlackJackUI::SetReGame() {
    if (!IsAttached())
        return;
    mUIMode = MODE_REGAME;
    ShowFirstButton(false);
    ShowGameButton(false);
    ShowReGameButton(true);
    Enable(mBtnClearReGame, true);
    Enable(mBtnRebet, true);
    Enable(mBtnDealReGame, false);
    Enable(mBtnDoubleBet, false);
    CUIUtil::Show(mTarget.Get(), true);
}

void CBlackJackUI::Hide() {
    CUIUtil::Show(mTarget.Get(), false);
}

void CBlackJackUI::EnableCurrentDeal(bool isEnabled) {
    if (mUIMode == MODE_REGAME) {
        Enable(mBtnDealReGame, isEnabled);
        Enable(mBtnDoubleBet, isEnabled);
    } else if (mUIMode == MODE_FIRST) {
        Enable(mBtnDeal, isEnabled);
    }
}

void CBlackJackUI::EnableClear(bool e) {
    if (IsAttached())
        Enable(mBtnClear, e);
}
void CBlackJackUI::EnableDealButton(bool e) {
    if (IsAttached())
        Enable(mBtnDeal, e);
}
void CBlackJackUI::EnableSplit(bool e) {
    if (IsAttached())
        Enable(mBtnSplit, e);
}
void CBlackJackUI::EnableDoubleDown(bool e) {
    if (IsAttached())
        Enable(mBtnDoubleDown, e);
}
void CBlackJackUI::EnableHit(bool e) {
    if (IsAttached())
        Enable(mBtnHit, e);
}
void CBlackJackUI::EnableStand(bool e) {
    if (IsAttached())
        Enable(mBtnStand, e);
}
void CBlackJackUI::EnableClearReGame(bool e) {
    if (IsAttached())
        Enable(mBtnClearReGame, e);
}
void CBlackJackUI::EnableRebet(bool e) {
    if (IsAttached())
        Enable(mBtnRebet, e);
}
void CBlackJackUI::EnableReDeal(bool e) {
    if (IsAttached())
        Enable(mBtnDealReGame, e);
}
void CBlackJackUI::EnableDoubleBet(bool e) {
    if (IsAttached())
        Enable(mBtnDoubleBet, e);
}

void CBlackJackUI::Forward(ACTION action) {
    if (!IsAttached())
        return;
    mButtonPressed.Invoke(action);
    // The press may have shut the table down: then no click.
    if (IsAttached())
        if (SOUND_MANAGER::CSoundManager* sound = mSound.Get())
            sound->PlayEffect(CTableSound::SOUND_BLACKJACK_CLICK, false, true);
}

void CBlackJackUI::OnClickClear() {
    Forward(ACTION_CLEAR);
}
void CBlackJackUI::OnClickDeal() {
    Forward(ACTION_DEAL);
}
void CBlackJackUI::OnClickSplit() {
    Forward(ACTION_SPLIT);
}
void CBlackJackUI::OnClickDoubleDown() {
    Forward(ACTION_DOUBLE_DOWN);
}
void CBlackJackUI::OnClickHit() {
    Forward(ACTION_HIT);
}
void CBlackJackUI::OnClickStand() {
    Forward(ACTION_STAND);
}
void CBlackJackUI::OnClickClearReGame() {
    Forward(ACTION_CLEAR_REGAME);
}
void CBlackJackUI::OnClickRebet() {
    Forward(ACTION_REBET);
}
void CBlackJackUI::OnClickDoubleBet() {
    Forward(ACTION_DOUBLE_BET);
}
void CBlackJackUI::OnClickDealReGame() {
    Forward(ACTION_DEAL_REGAME);
}

// ---- badges

CScoreControl* CBlackJackUI::GetPlayerScore(bool isFirst) const {
    return isFirst ? mPlayerScore1.get() : mPlayerScore2.get();
}

void CBlackJackUI::SetPlayerScore(bool isFirst, int32_t score) {
    if (!IsAttached())
        return;
    CScoreControl* badge = GetPlayerScore(isFirst);
    badge->SetScore(std::to_string(score));
    badge->Show(true);
}

void CBlackJackUI::SetPlayerScore2(bool isFirst, int32_t score1, int32_t score2) {
    if (!IsAttached())
        return;
    CScoreControl* badge = GetPlayerScore(isFirst);
    badge->SetScore(std::to_string(score1) + "/" + std::to_string(score2));
    badge->Show(true);
}

void CBlackJackUI::SetPlayerBust(bool isFirst) {
    if (!IsAttached())
        return;
    GetPlayerScore(isFirst)->ShowBust(true);
    GetPlayerScore(isFirst)->Show(true);
}
void CBlackJackUI::SetPlayerBlackJack(bool isFirst) {
    if (!IsAttached())
        return;
    GetPlayerScore(isFirst)->ShowBlackJack(true);
    GetPlayerScore(isFirst)->Show(true);
}
void CBlackJackUI::SetPlayerWin(bool isFirst) {
    if (!IsAttached())
        return;
    GetPlayerScore(isFirst)->ShowWin(true);
    GetPlayerScore(isFirst)->Show(true);
}
void CBlackJackUI::SetPlayerLose(bool isFirst) {
    if (!IsAttached())
        return;
    GetPlayerScore(isFirst)->ShowLose(true);
    GetPlayerScore(isFirst)->Show(true);
}
void CBlackJackUI::HidePlayerScore1() {
    if (IsAttached())
        mPlayerScore1->Show(false);
}
void CBlackJackUI::HidePlayerScore2() {
    if (IsAttached())
        mPlayerScore2->Show(false);
}

void CBlackJackUI::SetDealerScore(int32_t score) {
    if (!IsAttached())
        return;
    mDealerScore->SetScore(std::to_string(score));
    mDealerScore->Show(true);
}
void CBlackJackUI::SetDealerScore2(int32_t score1, int32_t score2) {
    if (!IsAttached())
        return;
    mDealerScore->SetScore(std::to_string(score1) + "/" + std::to_string(score2));
    mDealerScore->Show(true);
}
void CBlackJackUI::SetDealerBust() {
    if (!IsAttached())
        return;
    mDealerScore->ShowBust(true);
    mDealerScore->Show(true);
}
void CBlackJackUI::SetDealerBlackJack() {
    if (!IsAttached())
        return;
    mDealerScore->ShowBlackJack(true);
    mDealerScore->Show(true);
}
void CBlackJackUI::SetDealerWin() {
    if (!IsAttached())
        return;
    mDealerScore->ShowWin(true);
    mDealerScore->Show(true);
}
void CBlackJackUI::SetDealerLose() {
    if (!IsAttached())
        return;
    mDealerScore->ShowLose(true);
    mDealerScore->Show(true);
}
void CBlackJackUI::HideDealerScore() {
    if (IsAttached())
        mDealerScore->Show(false);
}
void CBlackJackUI::InitSplitScoreScale() {}

// ---- arrows and badge places

void CBlackJackUI::ShowArrow(engine::Node* arrow, bool isVisible, int32_t cardCount) {
    if (isVisible)
        CUIUtil::SetPosX(arrow, static_cast<float>(-35 * cardCount - 45));
    CUIUtil::Show(arrow, isVisible);
}

void CBlackJackUI::ShowPlayerArrow(bool isVisible, int32_t cardCount) {
    if (IsAttached())
        ShowArrow(mPlayerArrow.Get(), isVisible, cardCount);
}
void CBlackJackUI::ShowDealerArrow(bool isVisible, int32_t cardCount) {
    if (IsAttached())
        ShowArrow(mDealerArrow.Get(), isVisible, cardCount);
}

void CBlackJackUI::ResetScorePos1() {
    if (!IsAttached())
        return;
    mScoreTween1.Kill();
    mPlayerScore1->SetPos(0, SCORE_FRONT_Y);
}
void CBlackJackUI::ResetScorePos2() {
    if (!IsAttached())
        return;
    mScoreTween2.Kill();
    OweScoreCallback();
    mPlayerScore2->SetPos(0, SCORE_BACK_Y);
}

void CBlackJackUI::RePositionScore1() {
    if (!IsAttached())
        return;
    engine::Node* n = mPlayerScore1->GetTransform();
    if (!n || !n->GetScene())
        return;
    mScoreTween1.Kill();
    mScoreTween1 = engine::TweenManager::Of(*n->GetScene()).MoveLocal(n, {0, SCORE_BACK_Y}, 0.2f);
    mScoreTween1.SetEase(engine::Ease::OutQuint);
}

void CBlackJackUI::RePositionScore2(std::function<void()> callback) {
    if (!IsAttached())
        return;
    engine::Node* n = mPlayerScore2->GetTransform();
    if (!n || !n->GetScene()) {
        // Without the badge the hand change still completes.
        if (callback) {
            if (mQueue)
                mQueue->After(0, std::move(callback));
            else
                callback();
        }
        return;
    }
    OweScoreCallback();
    mScoreTween2.Kill();
    mScoreTween2 = engine::TweenManager::Of(*n->GetScene()).MoveLocal(n, {0, SCORE_FRONT_Y}, 0.2f);
    mScoreTween2.SetEase(engine::Ease::OutQuint);
    if (callback) {
        mScoreCallback2 = std::move(callback);
        engine::Handle<CBlackJackUI> self(this);
        mScoreTween2.OnComplete([self] {
            if (CBlackJackUI* ui = self.Get())
                if (auto done = std::exchange(ui->mScoreCallback2, nullptr))
                    done();
        });
    }
}

void CBlackJackUI::OweScoreCallback() {
    // A badge move stopped or replaced before its end still answers its caller, on the next pass.
    auto owed = std::exchange(mScoreCallback2, nullptr);
    if (!owed)
        return;
    if (mQueue)
        mQueue->After(0, std::move(owed));
    else
        owed();
}
