// The catching up of a resumed round runs at REPLAY_SPEED: each frame is half a second of the round, so
// every glide and flip ends in the frame it starts (no animation to watch) and the cards, stacks and badges
// stand in their places well within two seconds of the first frame. Until then no effect is heard:
// they would come in one burst.
#include "game/table/CRoundReplay.h"

#include "BLACK_JACK/CBlackJackRules.h"
#include "G_UTIL/CByteUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/table/CBettingPhase.h"
#include "game/table/CInsurancePhase.h"
#include "game/table/CPlayerPhase.h"
#include "game/table/CRoundJournal.h"
#include "game/table/CRoundState.h"
#include "game/table/CTableContext.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "services/CFastPlay.h"
#include "services/CUserData.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "services/UIMANAGER/CUIManager.h"

namespace {
constexpr float REPLAY_SPEED = 30.0f;
} // namespace

CRoundReplay::CRoundReplay(CTableContext& table, CBettingPhase& betting, CPlayerPhase& player,
                           CInsurancePhase& insurance, std::function<void(int32_t)> press,
                           std::function<void(bool)> answer)
    : mTable(table), mJournal(table.Journal()), mBetting(betting), mPlayer(player), mInsurance(insurance),
      mPress(std::move(press)), mAnswer(std::move(answer)) {}

void CRoundReplay::ResumeRound(engine::Scene* scene) {
    switch (mJournal.Load()) {
    case CRoundJournal::Found::None:
        return;
    case CRoundJournal::Found::Unreadable: {
        const int64_t back = CUserData::GetInstance().ReturnUnreadableJournal();
        UIMANAGER::CUIManager::GetInstance().OpenMsgBox(
            "Tablora", "The round in play when Tablora stopped cannot be resumed." +
                           (back > 0 ? "\nIts stakes of " + G_UTIL::CByteUtil::AddComma(back) +
                                           " chips are back in your credit."
                                     : std::string()));
        mBetting.RefreshIdleButtons();
        return;
    }
    case CRoundJournal::Found::Round:
        break;
    }
    if (!BLACK_JACK::CBlackJackRules::CanDeal(mJournal.GetRecord().bet, mTable.Credit())) {
        // A journal whose bet the credit before its round could not have covered is not this credit's:
        // its stakes (given back by Load) stay given back, and it is dropped.
        engine::Log::Error("the journal of the round in progress does not fit the stored credit; dropped");
        mJournal.Settle(0);
        UIMANAGER::CUIManager::GetInstance().OpenMsgBox(
            "Tablora", "The round in play when Tablora stopped cannot be resumed.\nIts stakes are back in "
                       "your credit.");
        mBetting.RefreshIdleButtons();
        return;
    }
    // As a Deal of that bet: the stack goes to the spot, and StartGame deals the journal's shoe.
    if (scene) {
        scene->SetTimeScale(REPLAY_SPEED);
        mReplayFast = true;
        MuteWhileCatchingUp(true);
    }
    mBetting.DealResumed(mJournal.GetRecord().bet);
}

bool CRoundReplay::CaughtUp() const {
    // The last journaled step's cards have reached their places: the table waits for the player, or the
    // round has gone on to what was not journaled (the dealer's turn, the settlement).
    const int32_t state = mTable.State().Get();
    return mPlayer.CanHit() || mInsurance.CanAnswer() || state == CRoundState::GS_DEALER_STEP ||
           state == CRoundState::GS_RESULT || state == CRoundState::GS_IDLE;
}

void CRoundReplay::MuteWhileCatchingUp(bool muted) const {
    // Half a second of the round a frame: its deals, flips and chips would sound in one burst.
    if (SOUND_MANAGER::CSoundManager* sound = mTable.Sound())
        sound->MuteEffects(muted);
}

void CRoundReplay::StopCatchingUp() {
    if (mReplayFast)
        MuteWhileCatchingUp(false); // the sound manager may outlive the table
    mReplayFast = false;
}

bool CRoundReplay::JournalAction(const char* action, bool allowed) {
    if (!allowed)
        return true; // the entry point refuses it, as it would have anyway
    if (mJournal.IsReplaying() && !mReplayFiring) {
        engine::Log::Info(std::string("table: ") + action + " waits: the resumed round is catching up");
        return false;
    }
    // A step that takes a stake journals it in the same write, so that storage never holds one without
    // the other.
    const std::string_view name = action;
    const int64_t stake = name == "double" || name == "split" ? mTable.Round().totalBet
                          : name == "insurance yes"
                              ? BLACK_JACK::CBlackJackRules::InsuranceCost(mTable.Round().totalBet)
                              : 0;
    if (mJournal.Action(action, stake))
        return true;
    RefuseUnsaved(action);
    return false;
}

void CRoundReplay::RefuseUnsaved(const char* action) {
    // Not in storage, so not played: a restart would undo a step the player had seen.
    engine::Log::Error(std::string("table: ") + action + " refused: the round's journal cannot be saved");
    if (std::string_view(action).starts_with("insurance"))
        mInsurance.Reoffer(); // the popup closed with its answer: the offer stands again
    UIMANAGER::CUIManager::GetInstance().OpenMsgBox(
        "Tablora", "Your chips cannot be saved: " + CUserData::GetInstance().GetLastFailure() + ".");
}

void CRoundReplay::DriveReplay() {
    if (mReplayFast && !mJournal.IsReplaying() && CaughtUp()) {
        mReplayFast = false;
        CFastPlay::ApplyStored(); // caught up: the player's own speed again
        MuteWhileCatchingUp(false);
    }
    if (mReplayFiring || !mJournal.IsReplaying())
        return;
    const auto next = mJournal.NextAction();
    if (!next)
        return;
    struct Step {
        const char* action;
        bool allowed;
        int32_t button; // -1: the insurance popup's answer
    };
    const Step steps[] = {
        {"hit", mPlayer.CanHit(), CBlackJackUI::ACTION_HIT},
        {"stand", mPlayer.CanHit(), CBlackJackUI::ACTION_STAND},
        {"double", mPlayer.CanDoubleDown(), CBlackJackUI::ACTION_DOUBLE_DOWN},
        {"split", mPlayer.CanSplit(), CBlackJackUI::ACTION_SPLIT},
        {"insurance yes", mInsurance.CanAnswer(), -1},
        {"insurance no", mInsurance.CanAnswer(), -1},
    };
    for (const Step& step : steps) {
        if (*next != step.action)
            continue;
        if (!step.allowed) {
            // The table waits for the player, but not for this: the journal is not this round's.
            if (mPlayer.CanHit() || mInsurance.CanAnswer())
                mJournal.AbandonReplay();
            return;
        }
        mReplayFiring = true;
        if (step.button >= 0) {
            mPress(step.button);
        } else if (!UIMANAGER::CUIManager::GetInstance().AnswerInsurance(*next == "insurance yes")) {
            mAnswer(*next == "insurance yes"); // no popup to answer through
        }
        mReplayFiring = false;
        return;
    }
}
