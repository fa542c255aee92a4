#pragma once
// The action buttons of the table ("gameButton": three groups, one shown per mode), the three score badges
// and the two turn arrows ("ScoreRoot"). Every button press raises ButtonPressed with its action, then plays
// the click sound unless the press detached the panel. Modes: -1 none yet, 0 first bet, 1 game, 2 re-game.
// While detached (before Init, after Clear) the operations that act on the table do nothing. Init logs
// each missing node once; a badge move whose badge is missing still reports, on the queue's next pass.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Event.h"
#include "game/table/presentation/CScoreControl.h"

namespace engine {
class Node;
class Button;
} // namespace engine
namespace SOUND_MANAGER {
class CSoundManager;
}
class CDelayedActionQueue;

class CBlackJackUI : public engine::Object {
public:
    using Handler = void (CBlackJackUI::*)();
    static constexpr int32_t MODE_NONE = -1, MODE_FIRST = 0, MODE_GAME = 1, MODE_REGAME = 2;
    // What a button asks of the round.
    enum ACTION : int32_t {
        ACTION_CLEAR,
        ACTION_DEAL,
        ACTION_SPLIT,
        ACTION_DOUBLE_DOWN,
        ACTION_HIT,
        ACTION_STAND,
        ACTION_CLEAR_REGAME,
        ACTION_REBET,
        ACTION_DOUBLE_BET,
        ACTION_DEAL_REGAME,
        ACTION_SURRENDER,
    };
    // Badge places: the hand in play in front, the other behind.
    static constexpr float SCORE_FRONT_Y = -0.5f, SCORE_BACK_Y = 145;

    CBlackJackUI();
    ~CBlackJackUI() override;

    void Init(SOUND_MANAGER::CSoundManager* sound, CDelayedActionQueue* queue, engine::Node* target,
              engine::Node* score);
    void Clear();
    engine::Event<int32_t>& ButtonPressed() { return mButtonPressed; }
    int32_t GetUIMode() const { return mUIMode; }
    // Registers the handler on the button exactly once, however often it is called.
    void SetEventListener(engine::Button* target, Handler listener);

    void ShowFirstButton(bool isVisible);
    void ShowGameButton(bool isVisible);
    void ShowReGameButton(bool isVisible);
    void SetFirst(bool enableDeal);
    void SetGame();
    void SetReGame();
    void Hide();
    void EnableCurrentDeal(bool isEnabled);

    void EnableClear(bool isEnabled);
    void EnableDealButton(bool isEnabled);
    void EnableSplit(bool isEnabled);
    void EnableDoubleDown(bool isEnabled);
    void EnableHit(bool isEnabled);
    void EnableStand(bool isEnabled);
    void EnableClearReGame(bool isEnabled);
    void EnableRebet(bool isEnabled);
    void EnableReDeal(bool isEnabled);
    void EnableDoubleBet(bool isEnabled);
    void EnableSurrender(bool isEnabled);
    // Split, Double Down, Surrender, Hit and Stand dark at once (a card or a stake on its way).
    void DisableTurnButtons();
    // The SURRENDER button is part of the game buttons only at a table that offers it.
    void OfferSurrender(bool offered);

    void OnClickClear();
    void OnClickDeal();
    void OnClickSplit();
    void OnClickDoubleDown();
    void OnClickHit();
    void OnClickStand();
    void OnClickClearReGame();
    void OnClickRebet();
    void OnClickDoubleBet();
    void OnClickDealReGame();
    void OnClickSurrender();

    // Badges: a total, both totals ("7/17"), or a mark (bust, blackjack, win, lose); isFirst picks the
    // badge of hand 0 or hand 1, GetHandScore any of the four.
    CScoreControl* GetPlayerScore(bool isFirst) const;
    CScoreControl* GetHandScore(int32_t hand) const;
    void SetHandWin(int32_t hand) { ShowMark(GetHandScore(hand), &CScoreControl::ShowWin); }
    void SetHandLose(int32_t hand) { ShowMark(GetHandScore(hand), &CScoreControl::ShowLose); }
    void HideHandScores();
    void SetPlayerScore(bool isFirst, int32_t score) {
        ShowTotal(GetPlayerScore(isFirst), std::to_string(score));
    }
    void SetPlayerScore2(bool isFirst, int32_t score1, int32_t score2) {
        ShowTotal(GetPlayerScore(isFirst), TwoTotals(score1, score2));
    }
    void SetPlayerBust(bool isFirst) { ShowMark(GetPlayerScore(isFirst), &CScoreControl::ShowBust); }
    void SetPlayerBlackJack(bool isFirst) {
        ShowMark(GetPlayerScore(isFirst), &CScoreControl::ShowBlackJack);
    }
    void SetPlayerWin(bool isFirst) { ShowMark(GetPlayerScore(isFirst), &CScoreControl::ShowWin); }
    void SetPlayerLose(bool isFirst) { ShowMark(GetPlayerScore(isFirst), &CScoreControl::ShowLose); }
    void HidePlayerScore1() { HideBadge(GetPlayerScore(true)); }
    void HidePlayerScore2() { HideBadge(GetPlayerScore(false)); }
    void SetDealerScore(int32_t score) { ShowTotal(mDealerScore.get(), std::to_string(score)); }
    void SetDealerScore2(int32_t score1, int32_t score2) {
        ShowTotal(mDealerScore.get(), TwoTotals(score1, score2));
    }
    void SetDealerBust() { ShowMark(mDealerScore.get(), &CScoreControl::ShowBust); }
    void SetDealerBlackJack() { ShowMark(mDealerScore.get(), &CScoreControl::ShowBlackJack); }
    void SetDealerWin() { ShowMark(mDealerScore.get(), &CScoreControl::ShowWin); }
    void SetDealerLose() { ShowMark(mDealerScore.get(), &CScoreControl::ShowLose); }
    void HideDealerScore() { HideBadge(mDealerScore.get()); }
    // A badge shows what the rules read off a hand: a total, both totals, bust or blackjack.
    void ShowBadge(CScoreControl* badge, const BLACK_JACK::CBlackJackRules::Badge& shown);
    void InitSplitScoreScale();

    void ShowPlayerArrow(bool isVisible, int32_t cardCount);
    void ShowDealerArrow(bool isVisible, int32_t cardCount);
    // A hand's badge put at once, or moved in 0.2 s, to its front or back place; a move's callback (may be
    // empty) runs once at its end, also when the move is stopped or replaced first.
    void ResetBadgePos(int32_t hand, float y, float x = 0);
    void MoveBadge(int32_t hand, float y, std::function<void()> callback) {
        MoveBadgeTo(hand, 0, y, std::move(callback));
    }
    // The same to any place (a re-split hand's badge stands over its own place on the split row).
    void MoveBadgeTo(int32_t hand, float x, float y, std::function<void()> callback);
    void ResetScorePos1() { ResetBadgePos(0, SCORE_FRONT_Y); }
    void ResetScorePos2() { ResetBadgePos(1, SCORE_BACK_Y); }
    void RePositionScore1() { MoveBadge(0, SCORE_BACK_Y, nullptr); }
    void RePositionScore2(std::function<void()> callback) {
        MoveBadge(1, SCORE_FRONT_Y, std::move(callback));
    }

    // For tests and tools.
    bool IsAttached() const;
    CScoreControl* GetDealerScore() const { return mDealerScore.get(); }
    engine::Node* GetPlayerArrow() const { return mPlayerArrow.Get(); }
    engine::Node* GetDealerArrow() const { return mDealerArrow.Get(); }
    engine::Node* GetTarget() const { return mTarget.Get(); }

private:
    struct Registration {
        engine::Handle<engine::Button> button;
        Handler handler;
        engine::ListenerId id;
    };
    // Raises the action, then plays the click sound; nothing while detached.
    void Forward(ACTION action);
    static void Enable(const engine::Handle<engine::Button>& button, bool isEnabled);
    static void ShowButton(const engine::Handle<engine::Button>& button, bool isVisible);
    void ShowArrow(engine::Node* arrow, bool isVisible, int32_t cardCount);
    void OweScoreCallback(int32_t hand);
    void ShowTotal(CScoreControl* badge, const std::string& text);
    void ShowMark(CScoreControl* badge, void (CScoreControl::*mark)(bool));
    void HideBadge(CScoreControl* badge);
    static std::string TwoTotals(int32_t score1, int32_t score2);

    bool mAttached = false;
    engine::Handle<SOUND_MANAGER::CSoundManager> mSound;
    CDelayedActionQueue* mQueue = nullptr;
    engine::Event<int32_t> mButtonPressed;
    engine::Handle<engine::Node> mTarget;
    int32_t mUIMode = MODE_NONE;
    engine::Handle<engine::Button> mBtnClear;
    engine::Handle<engine::Button> mBtnDeal;
    engine::Handle<engine::Button> mBtnSplit;
    engine::Handle<engine::Button> mBtnDoubleDown;
    engine::Handle<engine::Button> mBtnHit;
    engine::Handle<engine::Button> mBtnStand;
    engine::Handle<engine::Button> mBtnClearReGame;
    engine::Handle<engine::Button> mBtnRebet;
    engine::Handle<engine::Button> mBtnDoubleBet;
    engine::Handle<engine::Button> mBtnDealReGame;
    engine::Handle<engine::Button> mBtnSurrender;
    bool mSurrenderOffered = false;
    static constexpr size_t HANDS = 4;
    std::array<std::unique_ptr<CScoreControl>, HANDS> mPlayerScores; // hand 0, hand 1, re-split hands
    std::unique_ptr<CScoreControl> mDealerScore;
    engine::Handle<engine::Node> mPlayerArrow;
    engine::Handle<engine::Node> mDealerArrow;
    std::vector<Registration> mRegistrations;
    std::array<engine::TweenHandle, HANDS> mScoreTweens;
    std::array<std::function<void()>, HANDS> mScoreCallbacks; // the callers the badges' moves still owe
};
