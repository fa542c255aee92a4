#pragma once
// The action buttons of the table ("gameButton": three groups, one shown per mode), the three score badges
// and the two turn arrows ("ScoreRoot"). Every button press raises ButtonPressed with its action, then plays
// the click sound unless the press detached the panel. Modes: -1 none yet, 0 first bet, 1 game, 2 re-game.
// While detached (before Init, after Clear) the operations that act on the table do nothing. Init logs
// each missing node once; a badge move whose badge is missing still reports, on the queue's next pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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

    CScoreControl* GetPlayerScore(bool isFirst) const;
    void SetPlayerScore(bool isFirst, int32_t score);
    void SetPlayerScore2(bool isFirst, int32_t score1, int32_t score2);
    void SetPlayerBust(bool isFirst);
    void SetPlayerBlackJack(bool isFirst);
    void SetPlayerWin(bool isFirst);
    void SetPlayerLose(bool isFirst);
    void HidePlayerScore1();
    void HidePlayerScore2();
    void SetDealerScore(int32_t score);
    void SetDealerScore2(int32_t score1, int32_t score2);
    void SetDealerBust();
    void SetDealerBlackJack();
    void SetDealerWin();
    void SetDealerLose();
    void HideDealerScore();
    void InitSplitScoreScale();

    void ShowPlayerArrow(bool isVisible, int32_t cardCount);
    void ShowDealerArrow(bool isVisible, int32_t cardCount);
    void ResetScorePos1();
    void ResetScorePos2();
    void RePositionScore1();
    void RePositionScore2(std::function<void()> callback);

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
    void OweScoreCallback();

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
    std::unique_ptr<CScoreControl> mPlayerScore1;
    std::unique_ptr<CScoreControl> mPlayerScore2;
    std::unique_ptr<CScoreControl> mDealerScore;
    engine::Handle<engine::Node> mPlayerArrow;
    engine::Handle<engine::Node> mDealerArrow;
    std::vector<Registration> mRegistrations;
    engine::TweenHandle mScoreTween1;
    engine::TweenHandle mScoreTween2;
    std::function<void()> mScoreCallback2; // the caller the second badge's move still owes
};
