#include "game/table/CSettlementPhase.h"

#include <algorithm>
#include <array>

#include "engine/core/Bind.h"
#include "game/table/CCardPools.h"
#include "game/table/CResultLine.h"
#include "game/table/CRoundJournal.h"
#include "game/table/CRoundState.h"
#include "game/table/CTableContext.h"
#include "game/table/CTableMusic.h"
#include "game/table/CWinCounter.h"
#include "game/table/presentation/CBlackJackBet.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CCardClip.h"
#include "game/table/presentation/CTableSound.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

using Rules = BLACK_JACK::CBlackJackRules;
using BLACK_JACK::CBJScoreInfo;
using S = CRoundState;

namespace {
// A returning stack glides 0.5 s out-quint: at 0.25 s it has covered 97 % of the way and reads as landed.
constexpr float CHIP_LANDS = 0.25f;
constexpr float RESULT_DELAY = 1.0f, WIN_PAUSE = 0.3f, SAVE_CONFIRMED = 0.1f, LOSS_GATHER = 1.0f;

} // namespace

bool CSettlementPhase::Expect(const char* step) const {
    return mTable.State().Expect(S::GS_RESULT, step);
}

void CSettlementPhase::Start() {
    mEnding = Ending::GATHER;
    mMoneyShown = false;
    if (mTable.State().IsDone() || !mTable.State().Enter(S::GS_RESULT))
        return;
    mTable.RoundEvent().Invoke(CTableContext::ROUND_DEALER_DONE);
    CBlackJackUI& buttons = mTable.Buttons();
    mTable.UpdateDealerScore(true);
    buttons.ShowDealerArrow(false, 0);
    buttons.ShowPlayerArrow(false, 0);
    buttons.Hide();
    mTable.StepsIn(S::GS_RESULT, "the settlement").Wait(this, RESULT_DELAY, [this] {
        OnResultStepDealyDone();
    });
}

void CSettlementPhase::OnResultStepDealyDone() {
    CRoundData& round = mTable.Round();
    CBlackJackUI& buttons = mTable.Buttons();
    CBlackJackBet& bets = mTable.Bets();
    const int32_t handCount = std::min<int32_t>(round.handCount, Rules::MAX_HANDS);
    for (int32_t h = 0; h < handCount; ++h)
        mTable.UpdatePlayerScore(h, true);
    mTable.UpdateDealerScore(true);

    std::array<CBJScoreInfo, Rules::MAX_HANDS> hands{};
    int64_t staked = 0;
    for (int32_t h = 0; h < handCount; ++h) {
        mTable.Rules().GetScore(true, h, hands[static_cast<size_t>(h)]);
        staked += round.handBets[static_cast<size_t>(h)];
    }
    mTable.Rules().GetScore(false, 0, round.dealerScore);
    const Rules::Settlement settled = Rules::Settle(
        hands.data(), handCount, round.dealerScore,
        Rules::Table{mTable.TableRules(), round.handBets.data(), round.insured, round.surrendered});
    mTable.Settled().Invoke(settled);

    mGather = Gather::STARTED;
    round.totalWin = settled.totalReturn;
    // The outcome in words beside the dealer's final total, and what the round won or lost in all (the
    // counter shows what came back, stakes included).
    mTable.Counter().SetResultLine(CResultLine::Describe(
        settled, round.dealerScore, staked + (round.insured ? Rules::InsuranceCost(round.totalBet) : 0)));
    if (settled.insuranceReturn > 0) {
        bets.UpdateInsuranceChipForReward(settled.insuranceReturn);
        bets.InsuranceChipToPlayer(nullptr);
    }
    // After a split the lost stakes land on one pile at the dealer's: the first shows their sum, the
    // others no amount of their own (two labels there would lie on top of each other).
    int64_t lost = 0;
    int32_t firstLoss = -1;
    for (int32_t h = 0; h < settled.handCount; ++h)
        if (settled.outcome[static_cast<size_t>(h)] == Rules::Outcome::LOSS) {
            lost += settled.bets[static_cast<size_t>(h)];
            firstLoss = firstLoss < 0 ? h : firstLoss;
        }
    const bool onePile = settled.handCount > 1;
    for (int32_t h = 0; h < settled.handCount; ++h) {
        const auto i = static_cast<size_t>(h);
        switch (settled.outcome[i]) {
        case Rules::Outcome::WIN:
        case Rules::Outcome::BLACKJACK: {
            const int64_t pay = settled.dealerPays[i];
            bets.ShowWinStack(h, pay);
            bets.WinToSpot(h, pay,
                           engine::Guard(this, [this, h](int64_t win) { OnDealerChipMoveDone(h, win); }));
            buttons.SetHandWin(h);
            if (round.handCount == 1)
                buttons.SetDealerLose();
            mGather = Gather::ON_WINNINGS;
            break;
        }
        case Rules::Outcome::SURRENDER:
            // Half the bet comes back: the stack shows it on its way home.
            bets.SetStackCount(h, Rules::SurrenderReturn(settled.bets[i]));
            [[fallthrough]];
        case Rules::Outcome::PUSH:
            bets.BetToPlayer(h, engine::Bind(this, &CSettlementPhase::OnDrawChip));
            mTable.StepsIn(S::GS_RESULT, "the chips' landing").Wait(this, CHIP_LANDS, [this] {
                PlayChipGet();
            });
            break;
        case Rules::Outcome::LOSS:
            if (onePile && h == firstLoss)
                bets.SetStackCount(h, lost);
            else if (onePile)
                bets.ClearStackLabel(h);
            bets.BetToDealer(h, nullptr);
            buttons.SetHandLose(h);
            if (round.handCount == 1)
                buttons.SetDealerWin();
            break;
        }
    }

    if (auto* sound = mTable.Sound(); sound && (settled.wins > 0 || settled.losses > 0)) {
        // The result tune sounds over the table music, which is ducked under it and comes back after.
        auto done = engine::Bind(this, &CSettlementPhase::OnResultSoundDone);
        if (settled.wins > 0) {
            sound->PlayTuneOver(CTableSound::SOUND_BLACKJACK_WIN, done);
        } else {
            sound->PlayTuneOver(CTableSound::SOUND_BLACKJACK_LOSE, done);
            sound->PlayEffect(CTableSound::SOUND_BLACKJACK_GRUNT, false, true);
        }
    }

    mEnding = Ending::SAVE_AND_GATHER;
    // The winnings paid in and the round's journal cleared, in one write.
    mTable.Journal().Settle(round.totalWin);
    CTableSteps steps = mTable.StepsIn(S::GS_RESULT, "the save's confirmation");
    steps.Wait(this, SAVE_CONFIRMED, [this] { OnSaveResult(); });
    if (settled.wins == 0)
        steps.Wait(this, LOSS_GATHER, [this] { OnResultStepFinal(); });
}

void CSettlementPhase::OnDealerChipMoveDone(int32_t hand, int64_t winAmount) {
    if (!Expect("the winnings' arrival"))
        return;
    mTable.Bets().SetStackCount(hand, winAmount + mTable.Round().handBets[static_cast<size_t>(hand)]);
    // The winnings and the bet go home together.
    mTable.StepsIn(S::GS_RESULT, "the winnings' way home").Wait(this, WIN_PAUSE, [this, hand] {
        ChipToPlayer(hand);
    });
}

void CSettlementPhase::ChipToPlayer(int32_t hand) {
    mTable.Bets().BetToPlayer(hand, engine::Bind(this, &CSettlementPhase::OnChipToPlayerDone));
    // The chip sound marks the first hand's landing.
    if (hand == 0)
        mTable.StepsIn(S::GS_RESULT, "the chips' landing").Wait(this, CHIP_LANDS, [this] { PlayChipGet(); });
}

void CSettlementPhase::OnChipToPlayerDone() {
    if (!Expect("the chips' return"))
        return;
    if (mGather == Gather::ON_WINNINGS) {
        mGather = Gather::STARTED;
        OnResultStepFinal();
    }
    ShowMoney();
}

void CSettlementPhase::OnDrawChip() {
    if (!Expect("the pushed bet's return"))
        return;
    ShowMoney();
}

void CSettlementPhase::PlayChipGet() {
    mTable.PlayEffect(CTableSound::SOUND_BLACKJACK_CHIPGET);
}

void CSettlementPhase::ShowMoney() {
    // The chip sound came when the stack visibly landed (PlayChipGet), before its glide ends. The counter
    // shows what the round paid back, once: a second stack arriving (a split round) does not start it
    // again from 0.
    if (mMoneyShown)
        return;
    mMoneyShown = true;
    mTable.Counter().ShowScore(mTable.Round().totalWin, 1.5f);
}

void CSettlementPhase::OnResultSoundDone(int32_t) {
    if (mTable.State().IsDone())
        return;
    mTable.Music().ReplayBackMusic();
}

void CSettlementPhase::OnSaveResult() {
    if (mEnding == Ending::SAVE) {
        mEnding = Ending::GATHER;
        mOnEnd();
    } else {
        mEnding = Ending::GATHER;
    }
}

void CSettlementPhase::ForAllCards(const CardAct& act, void (CSettlementPhase::*next)(CCardClip*)) {
    CCardPools& cards = mTable.Cards();
    for (int32_t hand = 0; hand < CCardPools::HANDS; ++hand)
        for (CCardClip* c : cards.Player(hand))
            if (c->IsVisible())
                act(c, nullptr);
    const int32_t last = cards.GetDealerLastIndex();
    if (last < 0) {
        // Without a dealer card nothing would call back: the cards are done.
        OnResultStepFinalDone(nullptr);
        return;
    }
    const CCardPools::CardList& dealer = cards.Dealer();
    for (size_t i = 0; i < dealer.size(); ++i)
        if (dealer[i]->IsVisible())
            act(dealer[i], static_cast<int32_t>(i) == last
                               ? CCardClip::OnActionCallback(engine::Bind(this, next))
                               : nullptr);
}

void CSettlementPhase::OnResultStepFinal() {
    if (!Expect("the cards' gathering"))
        return;
    mTable.Buttons().HideDealerScore();
    mTable.Buttons().HidePlayerScore1();
    mTable.Buttons().HidePlayerScore2();
    mTable.Buttons().HideHandScores();
    ForAllCards([](CCardClip* c, CCardClip::OnActionCallback cb) { c->FlipToBack(std::move(cb)); },
                &CSettlementPhase::MoveToFinalCenter);
}

void CSettlementPhase::MoveToFinalCenter(CCardClip*) {
    if (!Expect("the cards' gathering"))
        return;
    ForAllCards([](CCardClip* c, CCardClip::OnActionCallback cb) { c->MoveTo(0, std::move(cb)); },
                &CSettlementPhase::MoveToFinalDeck);
}

void CSettlementPhase::MoveToFinalDeck(CCardClip*) {
    if (!Expect("the cards' discard"))
        return;
    ForAllCards([](CCardClip* c, CCardClip::OnActionCallback cb) { c->MoveToFinalDeck(std::move(cb)); },
                &CSettlementPhase::OnResultStepFinalDone);
}

void CSettlementPhase::OnResultStepFinalDone(CCardClip*) {
    if (!Expect("the end of the round"))
        return;
    mTable.Cards().HidePlayerCards();
    mTable.Cards().HideDealerCards();
    if (mEnding == Ending::SAVE_AND_GATHER) {
        mEnding = Ending::SAVE;
        return;
    }
    mEnding = Ending::GATHER;
    mOnEnd();
}
