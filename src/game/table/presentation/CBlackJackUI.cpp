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
    // Only tables with surrender show it: a scene without the button plays every other table.
    mBtnSurrender = target ? CUIUtil::FindButton(target, "surrender") : nullptr;
    if (mBtnSurrender.Get())
        SetEventListener(mBtnSurrender.Get(), &CBlackJackUI::OnClickSurrender);
    ShowButton(mBtnSurrender, false);

    // The re-split hands' badges are optional: a scene without them plays tables of one split.
    engine::Node* root = score;
    auto optional = [root](const char* name) { return root ? root->Find(name) : nullptr; };
    mPlayerScores = {
        CScoreControl::Create(scoreNode("PlayerScore")), CScoreControl::Create(scoreNode("SplitScore")),
        CScoreControl::Create(optional("SplitScore2")), CScoreControl::Create(optional("SplitScore3"))};
    mDealerScore = CScoreControl::Create(scoreNode("DealerScore"));
    for (const auto& badge : mPlayerScores)
        badge->Show(false);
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
    ShowButton(mBtnSurrender, v && mSurrenderOffered);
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
    for (const auto* b : {&mBtnSplit, &mBtnDoubleDown, &mBtnHit, &mBtnStand, &mBtnSurrender})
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
void CBlackJackUI::DisableTurnButtons() {
    EnableSplit(false);
    EnableDoubleDown(false);
    EnableSurrender(false);
    EnableHit(false);
    EnableStand(false);
}
void CBlackJackUI::EnableSurrender(bool e) {
    if (IsAttached())
        Enable(mBtnSurrender, e && mSurrenderOffered);
}
void CBlackJackUI::OfferSurrender(bool offered) {
    mSurrenderOffered = offered;
    if (IsAttached())
        ShowButton(mBtnSurrender, offered && mUIMode == MODE_GAME);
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
void CBlackJackUI::OnClickSurrender() {
    Forward(ACTION_SURRENDER);
}

// ---- badges

CScoreControl* CBlackJackUI::GetPlayerScore(bool isFirst) const {
    return mPlayerScores[isFirst ? 0 : 1].get();
}

CScoreControl* CBlackJackUI::GetHandScore(int32_t hand) const {
    return hand >= 0 && static_cast<size_t>(hand) < HANDS ? mPlayerScores[static_cast<size_t>(hand)].get()
                                                          : nullptr;
}

void CBlackJackUI::HideHandScores() {
    for (size_t h = 0; h < HANDS; ++h)
        HideBadge(mPlayerScores[h].get());
}

void CBlackJackUI::ShowTotal(CScoreControl* badge, const std::string& text) {
    if (!IsAttached() || !badge)
        return;
    badge->SetScore(text);
    badge->Show(true);
}

void CBlackJackUI::ShowMark(CScoreControl* badge, void (CScoreControl::*mark)(bool)) {
    if (!IsAttached() || !badge)
        return;
    (badge->*mark)(true);
    badge->Show(true);
}

void CBlackJackUI::HideBadge(CScoreControl* badge) {
    if (IsAttached() && badge)
        badge->Show(false);
}

void CBlackJackUI::ShowBadge(CScoreControl* badge, const BLACK_JACK::CBlackJackRules::Badge& shown) {
    using Kind = BLACK_JACK::CBlackJackRules::Badge::Kind;
    switch (shown.kind) {
    case Kind::BUST:
        ShowMark(badge, &CScoreControl::ShowBust);
        break;
    case Kind::BLACKJACK:
        ShowMark(badge, &CScoreControl::ShowBlackJack);
        break;
    case Kind::TWO_TOTALS:
        ShowTotal(badge, TwoTotals(shown.total, shown.high));
        break;
    case Kind::TOTAL:
        ShowTotal(badge, std::to_string(shown.total));
        break;
    }
}

std::string CBlackJackUI::TwoTotals(int32_t score1, int32_t score2) {
    return std::to_string(score1) + "/" + std::to_string(score2);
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

void CBlackJackUI::ResetBadgePos(int32_t hand, float y, float x) {
    if (!IsAttached())
        return;
    const auto h = static_cast<size_t>(hand);
    mScoreTweens[h].Kill();
    OweScoreCallback(hand);
    mPlayerScores[h]->SetPos(x, y);
}

void CBlackJackUI::MoveBadgeTo(int32_t hand, float x, float y, std::function<void()> callback) {
    if (!IsAttached())
        return;
    const auto h = static_cast<size_t>(hand);
    engine::Node* n = mPlayerScores[h]->GetTransform();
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
    OweScoreCallback(hand);
    mScoreTweens[h].Kill();
    mScoreTweens[h] = engine::TweenManager::Of(*n->GetScene()).MoveLocal(n, {x, y}, 0.2f);
    mScoreTweens[h].SetEase(engine::Ease::OutQuint);
    if (callback) {
        mScoreCallbacks[h] = std::move(callback);
        engine::Handle<CBlackJackUI> self(this);
        mScoreTweens[h].OnComplete([self, h] {
            if (CBlackJackUI* ui = self.Get())
                if (auto done = std::exchange(ui->mScoreCallbacks[h], nullptr))
                    done();
        });
    }
}

void CBlackJackUI::OweScoreCallback(int32_t hand) {
    // A badge move stopped or replaced before its end still answers its caller, on the next pass.
    auto owed = std::exchange(mScoreCallbacks[static_cast<size_t>(hand)], nullptr);
    if (!owed)
        return;
    if (mQueue)
        mQueue->After(0, std::move(owed));
    else
        owed();
}
