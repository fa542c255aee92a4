#include "game/table/CBettingPhase.h"

#include "BLACK_JACK/CBlackJackRules.h"
#include "BLACK_JACK/CFairnessProof.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "game/table/CCardPools.h"
#include "game/table/CDealPhase.h"
#include "game/table/CLastBet.h"
#include "game/table/CResultLine.h"
#include "game/table/CRoundJournal.h"
#include "game/table/CRoundState.h"
#include "game/table/CTableContext.h"
#include "game/table/CTableMusic.h"
#include "game/table/CWinCounter.h"
#include "game/table/presentation/CBlackJackBet.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CTableSound.h"
#include "services/UIMANAGER/CUIManager.h"

using Rules = BLACK_JACK::CBlackJackRules;
using S = CRoundState;

namespace {
// The stack lands, and the stake is taken this much later.
constexpr float STAKE_PAUSE = 0.3f;
} // namespace

bool CBettingPhase::CanBet(int64_t chip) const {
    // A chip during the stack's flight to the spot still joins the bet that is about to be staked.
    return mTable.State().IsLive() && mTable.State().Is(S::GS_IDLE) && IsBetEnabled() &&
           Rules::CanAddChip(mTable.Round().totalBet, chip);
}

bool CBettingPhase::CanClear() const {
    return mTable.State().IsLive() && mTable.State().Is(S::GS_IDLE) && !IsDealSent();
}

bool CBettingPhase::CanRebet() const {
    return CanClear() && mTable.Round().lastTotalBet > 0;
}

bool CBettingPhase::CanDoubleBet() const {
    return CanClear() && Rules::CanDoubleBet(mTable.Round().totalBet, mTable.Credit());
}

bool CBettingPhase::CanDeal() const {
    return CanClear() && Rules::CanDeal(mTable.Round().totalBet, mTable.Credit());
}

void CBettingPhase::SetStep(Step step) {
    mStep = step;
    if (mTable.HasPanels())
        mTable.Bets().SetBetEnabled(IsBetEnabled());
}

void CBettingPhase::RefreshIdleButtons() {
    if (!mTable.HasPanels())
        return;
    if (mTable.Buttons().GetUIMode() == CBlackJackUI::MODE_REGAME) {
        mTable.Buttons().EnableReDeal(CanDeal());
        mTable.Buttons().EnableDoubleBet(CanDoubleBet());
    } else if (mTable.Buttons().GetUIMode() == CBlackJackUI::MODE_FIRST) {
        mTable.Buttons().EnableDealButton(CanDeal());
    }
}

// The deal buttons follow the credit only when a bet changes; a pack bought from the top bar while a bet
// waits (a player at 0 after a lost round) would otherwise leave Deal dark until Clear and Rebet.
void CBettingPhase::OfferDealForNewCredit() {
    const int64_t credit = mTable.Credit();
    if (credit == mSeenCredit)
        return;
    mSeenCredit = credit;
    if (!mTable.State().IsLive() || !mTable.State().Is(S::GS_IDLE) || IsDealSent() ||
        mTable.Round().totalBet <= 0)
        return;
    if (mStep == Step::REBET || IsBetEnabled())
        RefreshIdleButtons();
}

void CBettingPhase::StartIdle() {
    if (!mTable.State().Enter(S::GS_IDLE))
        return;
    // Rebet offers the bet as it was placed (only an unsplit hand's double doubles the opening bet).
    if (mTable.Round().doubleDown && mTable.Round().handCount == 1 && mTable.Round().totalBet > 0)
        mTable.Round().totalBet /= 2;
    mTable.State().SetDone(false);
    mTable.Round().doubleDown = false;
    mTable.Round().insured = false;
    mStep = Step::CHIPS; // no stack on its way, no rebet (the panel hears of it below)

    mTable.Cards().HidePlayerCards();
    mTable.Cards().HideDealerCards();
    mTable.Buttons().HideDealerScore();
    mTable.Buttons().HidePlayerScore1();
    mTable.Buttons().HidePlayerScore2();
    mTable.Buttons().HideHandScores();
    mTable.Buttons().ShowPlayerArrow(false, 0);
    mTable.Buttons().ShowDealerArrow(false, 0);
    mTable.Buttons().ResetScorePos1();
    mTable.Buttons().ResetScorePos2();
    for (int32_t hand = 2; hand < BLACK_JACK::CBlackJackGame::PLAYER_HAND_MAX; ++hand)
        mTable.Buttons().ResetBadgePos(hand, CBlackJackUI::SCORE_BACK_Y);
    mTable.Bets().HidePlayerChip();
    mTable.Bets().HideDealerChip();
    mTable.Bets().InitBetUpDown();

    mTable.Round().totalWin = 0;
    if (mLayout == Layout::NONE) {
        mTable.Round().lastTotalBet =
            CLastBet::Load(); // the last bet of an earlier run: REBET offers it again
        mTable.Round().totalBet = 0;
        mLayout = mTable.Round().lastTotalBet > 0 ? Layout::REGAME : Layout::FIRST;
        if (mLayout == Layout::REGAME)
            mTable.Buttons().SetReGame();
        else
            mTable.Buttons().SetFirst(false);
        SetStep(Step::CHIPS);
        ShuffleForBetting();
        mOnFirstIdle(); // a round a killed game left, if any
        return;
    } else {
        mLayout = Layout::REGAME;
        mTable.Round().lastTotalBet = mTable.Round().totalBet;
        CLastBet::Keep(mTable.Round().lastTotalBet);
        mTable.Round().totalBet = 0;
        mTable.Buttons().SetReGame();
    }
    SetStep(Step::CHIPS);
    ShuffleForBetting();
}

void CBettingPhase::ShuffleForBetting() {
    // The next round's shoe is shuffled now, before any chip, so that it can be committed to.
    mCut = 0;
#ifdef TABLORA_TESTING
    if (!BLACK_JACK::CBlackJackGame::HasNextShoe())
#endif
        mTable.Rules().InitCardList();
    mCommittedShoe = mTable.Rules().GetShoeOrder();
    mTable.RoundEvent().Invoke(CTableContext::ROUND_BETTING_OPEN);
}

void CBettingPhase::TakeShoeFromCut() {
    mDealtFromCut = true;
#ifdef TABLORA_TESTING
    if (BLACK_JACK::CBlackJackGame::HasNextShoe()) {
        mTable.Rules().InitCardList(); // a test's forced cards, dealt as given
        mDealtFromCut = false;
        return;
    }
#endif
    // Always from the order committed to (a deal refused and tapped again cuts that order, not a cut one).
    if (!mTable.Rules().UseShoe(mCommittedShoe)) {
        mTable.Rules().InitCardList();
        mDealtFromCut = false;
        return;
    }
    mTable.Rules().CutDeck(mCut);
}

bool CBettingPhase::SetCut(int32_t cut) {
    if (!mTable.State().Accept(CanClear() && cut >= BLACK_JACK::CFairnessProof::CUT_MIN &&
                                   cut <= BLACK_JACK::CFairnessProof::CUT_MAX,
                               "Cut"))
        return false;
    mCut = cut;
    return true;
}

int64_t CBettingPhase::OnBet(int64_t credit) {
    if (mTable.State().IsDone())
        return -1;
    mTable.Music().StopIntro();
    if (!mTable.State().Accept(CanBet(credit), "chip"))
        return -1;
    mTable.PlayEffect(CTableSound::SOUND_BLACKJACK_CHIPMOVE);
    mTable.Music().DisableIntro();
    mTable.Round().totalBet += credit;
    RefreshIdleButtons();
    return mTable.Round().totalBet;
}

void CBettingPhase::ResetBet() {
    if (!mTable.State().Accept(CanClear(), "Clear"))
        return;
    SetStep(Step::CHIPS);
    mTable.Round().lastTotalBet = 0;
    mTable.Round().totalBet = 0;
    mTable.Bets().HidePlayerChip();
    mTable.Buttons().EnableDealButton(false);
}

void CBettingPhase::ResetBetReGame() {
    if (!mTable.State().Accept(CanRebet(), "Clear"))
        return;
    SetStep(Step::CHIPS);
    mTable.Round().totalBet = 0;
    mTable.Bets().HidePlayerChip();
    mTable.Buttons().EnableRebet(true);
    mTable.Buttons().EnableDoubleBet(false);
    mTable.Buttons().EnableReDeal(false);
    mTable.Music().ReplayBackMusic();
}

void CBettingPhase::ReBet() {
    if (!mTable.State().Accept(CanRebet(), "Rebet"))
        return;
    SetStep(Step::REBET);
    mTable.Round().totalBet = mTable.Round().lastTotalBet;
    mTable.Bets().UpdatePlayerChipForBet(mTable.Round().totalBet);
    RefreshIdleButtons();
    mTable.Buttons().EnableRebet(false);
    if (mTable.Round().totalBet > mTable.Credit()) // DEAL stays dark: say why
        mTable.Counter().SetResultLine(CResultLine::BetOverCredit(mTable.Round().totalBet));
    mTable.Music().ReplayBackMusic();
}

void CBettingPhase::DoubleBet() {
    if (!mTable.State().Accept(CanDoubleBet(), "Double Bet"))
        return;
    mTable.Round().totalBet *= 2;
    mTable.Bets().UpdatePlayerChipForBet(mTable.Round().totalBet);
    RefreshIdleButtons();
    mTable.Music().ReplayBackMusic();
}

void CBettingPhase::SendBetToSpot() {
    mStep = mStep == Step::REBET ? Step::REBET_SENT : Step::CHIPS_SENT;
    if (mCut == 0)
        mCut = BLACK_JACK::CFairnessProof::RandomCut(); // the shuffle's generator, never the clock
    mTable.Bets().UpdatePlayerChipForBet(mTable.Round().totalBet);
    mTable.Bets().ChipToBettingDeck(engine::Bind(this, &CBettingPhase::OnDealResult));
}

void CBettingPhase::OnDealResult() {
    mTable.StepsIn(S::GS_IDLE, "the stake").Wait(this, STAKE_PAUSE, [this] { StartGame(); });
}

void CBettingPhase::OnDeal() {
    // A late click (the round already running, the bet on its way) does nothing.
    if (mTable.State().Accept(CanDeal(), "Deal"))
        SendDeal();
}

void CBettingPhase::DealResumed(int64_t bet) {
    // The round resumes at the table it was dealt at (a journal without rules: this game's table).
    mTable.SetTableRules(mTable.Journal().GetRecord().rules);
    mTable.Round().totalBet = bet;
    SendDeal();
}

void CBettingPhase::SendDeal() {
    mTable.Music().DisableIntro();
    mTable.Music().StopIntro();
    SendBetToSpot();
    mTable.Buttons().EnableClear(false);
    mTable.Buttons().EnableDealButton(false);
    mTable.Music().ReplayBackMusic();
}

void CBettingPhase::OnDealReGame() {
    if (!mTable.State().Accept(CanDeal(), "Deal"))
        return;
    SendBetToSpot();
    mTable.Buttons().EnableClearReGame(false);
    mTable.Buttons().EnableRebet(false);
    mTable.Buttons().EnableDoubleBet(false);
    mTable.Buttons().EnableReDeal(false);
    mTable.Music().ReplayBackMusic();
}

void CBettingPhase::RebetDeal() {
    if (!mTable.State().Accept(CanRebet() && mTable.Credit() >= mTable.Round().lastTotalBet,
                               "Rebet and Deal"))
        return;
    mTable.Round().totalBet = mTable.Round().lastTotalBet;
    OnDealReGame();
}

void CBettingPhase::OnSpaceKey() {
    if (!mTable.State().IsLive() || !mTable.State().Is(S::GS_IDLE))
        return;
    const bool reGame = mLayout == Layout::REGAME;
    if (IsBetEnabled() && mTable.Round().totalBet > 0) {
        if (reGame)
            OnDealReGame();
        else
            OnDeal();
        return;
    }
    if (IsBetEnabled() && !reGame)
        return;
    if (mStep == Step::REBET) {
        OnDealReGame();
        return;
    }
    if (mTable.Round().lastTotalBet > 0)
        ReBet();
}

void CBettingPhase::StartGame() {
    // Once per deal: a second arrival (a Deal tapped twice) must not take the stake again.
    if (!IsDealSent())
        return;
    if (!mTable.Cards().CanMakeCards()) {
        // Without its card template or card places the round could never end: take no stake at all.
        engine::Log::Error(
            "cannot deal: the card template or the card places are missing from the game files");
        ResetReGameButton();
        UIMANAGER::CUIManager::GetInstance().OpenMsgBox(
            "Tablora", "Some game files are missing, so cards cannot be dealt.\nPlease reinstall Tablora.");
        return;
    }
    if (Rules::CanDeal(mTable.Round().totalBet, mTable.Credit())) {
        // A stake that cannot be saved is not taken: a round played on chips that vanish at a restart
        // could be undone by restarting.
        // The shoe is committed before the stake, so that the journal written with the stake holds it.
        if (mTable.Journal().IsReplaying()) {
            if (!mTable.Rules().UseShoe(mTable.Journal().GetRecord().shoe))
                mTable.Rules().InitCardList();
            mDealtFromCut = false; // a resumed round: its commitment went with the game that made it
            mTable.Journal().Stake(mTable.Round().totalBet);
            mTable.Round().totalWin = 0;
            mTable.Counter().SetResultLine("");
            PrepareStart();
            return;
        }
        TakeShoeFromCut();
        if (const auto failure = mTable.Journal().Begin(mTable.Rules().GetShoeOrder(),
                                                        mTable.Round().totalBet, mTable.TableRules())) {
            ResetReGameButton();
            UIMANAGER::CUIManager::GetInstance().OpenMsgBox("Tablora",
                                                            "Your chips cannot be saved: " + *failure + ".");
            return;
        }
        mTable.Round().totalWin = 0;
        mTable.Counter().SetResultLine("");
        PrepareStart();
        return;
    }
    ResetReGameButton();
    UIMANAGER::CUIManager::GetInstance().OpenShop();
}

void CBettingPhase::ResetReGameButton() {
    // The stake was refused: the bet waits again.
    mStep = mStep == Step::REBET_SENT ? Step::REBET : Step::CHIPS;
    switch (mTable.Buttons().GetUIMode()) {
    case CBlackJackUI::MODE_FIRST:
        mTable.Buttons().EnableClear(CanClear());
        mTable.Buttons().EnableDealButton(CanDeal());
        break;
    case CBlackJackUI::MODE_REGAME:
        mTable.Buttons().EnableClearReGame(CanClear());
        mTable.Buttons().EnableRebet(CanRebet());
        mTable.Buttons().EnableDoubleBet(false);
        mTable.Buttons().EnableReDeal(false);
        break;
    default:
        break;
    }
}

void CBettingPhase::PrepareStart() {
    if (!mTable.State().Enter(S::GS_START, CDealPhase::FIRST_PAIR))
        return;
    mTable.Bets().DisableBetUpDown();
    mTable.Buttons().SetGame();
    mTable.Bets().ResetBettingChipAni();
    SetStep(Step::CLOSED);
    mOnStart();
}

bool CBettingPhase::CreditMoved() const {
    return mTable.Credit() != mSeenCredit;
}
