#pragma once
// The round journal's replay at the table: a round a killed game left is resumed at the first idle and
// replayed through the table's own entry points (the same shoe, every stake and action as journaled) until
// it stands where it stood; from there the player plays it on to its normal settlement. It also journals
// each of the player's buttons before it acts, and refuses them while a resumed round catches up.
//
// It sits beside the phases, one level under the controller: it reads the phases' checks, and presses a
// button or answers the insurance offer through the callbacks the controller gave it.
#include <cstdint>
#include <functional>

class CBettingPhase;
class CInsurancePhase;
class CPlayerPhase;
class CRoundJournal;
class CTableContext;
namespace engine {
class Scene;
}

class CRoundReplay {
public:
    // press: a button of the action panel, as the player's tap would press it; answer: the insurance
    // answer through the table's entry point (when no popup is there to answer through).
    CRoundReplay(CTableContext& table, CBettingPhase& betting, CPlayerPhase& player,
                 CInsurancePhase& insurance, std::function<void(int32_t)> press,
                 std::function<void(bool)> answer);

    // At the first idle: the journal's round, if any, is dealt again (scene runs fast until caught up).
    void ResumeRound(engine::Scene* scene);
    // Each frame: the next journaled action, once the table can take it.
    void DriveReplay();
    // A player's button, journaled before it acts; refused while a resumed round replays.
    bool JournalAction(const char* action, bool allowed);
    // The scene runs fast and the effects are muted until the last journaled step's cards stand in place.
    bool IsCatchingUp() const { return mReplayFast; }
    // The table goes: the effects are heard again.
    void StopCatchingUp();

private:
    // A step whose journal write failed: refused on screen, as a stake that cannot be saved is.
    void RefuseUnsaved(const char* action);
    bool CaughtUp() const;
    // The catch-up's deals, flips and chips are not heard.
    void MuteWhileCatchingUp(bool muted) const;

    CTableContext& mTable;
    CRoundJournal& mJournal;
    CBettingPhase& mBetting;
    CPlayerPhase& mPlayer;
    CInsurancePhase& mInsurance;
    std::function<void(int32_t)> mPress;
    std::function<void(bool)> mAnswer;
    bool mReplayFiring = false; // the replay, not the player, is pressing a button
    bool mReplayFast = false;   // the scene runs fast while a resumed round catches up
};
