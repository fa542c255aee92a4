#include "game/access/CTableAnnouncer.h"

#include "BLACK_JACK/CBlackJackGame.h"
#include "engine/core/Bind.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "game/access/CHandWords.h"
#include "game/access/CNodeTexts.h"
#include "game/table/CBlackJack.h"
#include "services/CUserData.h"

using BLACK_JACK::CBJScoreInfo;
using Rules = BLACK_JACK::CBlackJackRules;

CTableAnnouncer* CTableAnnouncer::mInstance = nullptr;

namespace {
constexpr size_t kKeep = 50;

std::vector<int32_t> Slice(const std::vector<int32_t>& cards, size_t from, size_t to) {
    to = std::min(to, cards.size());
    return from < to ? std::vector<int32_t>(cards.begin() + static_cast<long>(from),
                                            cards.begin() + static_cast<long>(to))
                     : std::vector<int32_t>{};
}
} // namespace

void CTableAnnouncer::Awake() {
    mInstance = this;
    mPanels = {{"popups/insurance"}, {"popups/msgbox"}, {"freechips/panel"}};
    mTable.Attach();
}

void CTableAnnouncer::OnDestroy() {
    mTable.Detach();
    if (mInstance == this)
        mInstance = nullptr;
}

void CTableAnnouncer::SetUIRoot(engine::Node* uiRoot) {
    mUIRoot = uiRoot;
}

void CTableAnnouncer::Update() {
    mTable.Attach();
    WatchPanels();
    if (mSettledPending && mTable) {
        mSettledPending = false;
        Say(ResultSentence(), false);
    }
}

void CTableAnnouncer::WatchPanels() {
    engine::Node* root = mUIRoot.Get();
    if (!root)
        return;
    for (Panel& panel : mPanels) {
        engine::Node* node = root->Find(panel.path);
        const bool shown = node && node->IsActiveInHierarchy();
        if (shown && !panel.shown) {
            const std::string words = CNodeTexts::Of(node);
            if (!words.empty())
                Say(words, true);
        }
        panel.shown = shown;
    }
}

void CTableAnnouncer::Say(const std::string& text, bool assertive) {
    if (text.empty())
        return;
    if (mSpoken.size() >= kKeep)
        mSpoken.erase(mSpoken.begin());
    mSpoken.push_back({text, assertive});
    if (engine::ScreenReader* reader = engine::Platform::Reader())
        reader->Announce(text, assertive);
}

void CTableAnnouncer::OnRoundEvent(int32_t event) {
    if (!mTable)
        return;
    switch (event) {
    case CBlackJack::ROUND_OPENING_SHOWN:
        Say(OpeningSentence(), false);
        break;
    case CBlackJack::ROUND_PLAYER_CARD:
        Say(PlayerCardSentence(), false);
        break;
    case CBlackJack::ROUND_DEALER_DONE:
        Say(DealerSentence(), false);
        break;
    case CBlackJack::ROUND_CHIP_REFUSED:
        Say("Chip refused. The table maximum is 50,000,000 a hand.", true);
        break;
    default:
        break;
    }
}

void CTableAnnouncer::OnSettled(const Rules::Settlement& settled) {
    CBlackJack* table = mTable.Get();
    if (!table)
        return;
    mSettled = settled;
    const int64_t bet = table->GetTotalBet();
    mSettledStake = bet * settled.handCount + (table->IsInsuranceEnabled() ? Rules::InsuranceCost(bet) : 0);
    mSettledPending = true; // the credit is paid right after the settlement is told
}

std::string CTableAnnouncer::OpeningSentence() const {
    const auto& rules = mTable->GetRules();
    const auto* hand = rules.GetPlayerCard(0);
    const auto& dealer = rules.GetDealerCard();
    if (!hand || dealer.empty())
        return "";
    CBJScoreInfo score;
    rules.GetScore(true, 0, score);
    return "You have " + CHandWords::Cards(*hand) + ": " + CHandWords::Total(score) + ". The dealer shows " +
           CHandWords::Card(dealer[0]) + ".";
}

std::string CTableAnnouncer::PlayerCardSentence() const {
    const auto& rules = mTable->GetRules();
    const int32_t index = mTable->GetPlayerGameIndex();
    const auto* hand = rules.GetPlayerCard(index);
    if (!hand || hand->empty())
        return "";
    CBJScoreInfo score;
    rules.GetScore(true, index, score);
    const std::string who = mTable->GetGameCount() > 1 ? "Hand " + std::to_string(index + 1) + ": you draw "
                                                       : std::string("You draw ");
    return who + CHandWords::Card(hand->back()) + ": " + CHandWords::Total(score) + ".";
}

std::string CTableAnnouncer::DealerSentence() const {
    const auto& dealer = mTable->GetRules().GetDealerCard();
    if (dealer.size() < 2)
        return "";
    const CBJScoreInfo two = CHandWords::Score(Slice(dealer, 0, 2));
    std::string out =
        "The dealer turns " + CHandWords::Card(dealer[1]) + ": " + CHandWords::Total(two, false);
    const std::vector<int32_t> drawn = Slice(dealer, 2, dealer.size());
    if (drawn.empty())
        return out + ".";
    const CBJScoreInfo all = CHandWords::Score(dealer);
    out += ", draws " + CHandWords::Cards(drawn);
    out += Rules::BestTotal(all) > 21 ? " and busts." : " and has " + CHandWords::Total(all, false) + ".";
    return out;
}

std::string CTableAnnouncer::ResultSentence() const {
    std::string out;
    const Rules::Settlement& s = mSettled;
    if (s.handCount > 1) {
        for (int32_t h = 0; h < s.handCount; ++h) {
            out += h == 0 ? "Hand 1 " : ", hand " + std::to_string(h + 1) + " ";
            switch (s.outcome[static_cast<size_t>(h)]) {
            case Rules::Outcome::WIN:
                out += "wins";
                break;
            case Rules::Outcome::BLACKJACK:
                out += "wins with blackjack";
                break;
            case Rules::Outcome::PUSH:
                out += "pushes";
                break;
            case Rules::Outcome::LOSS:
                out += "loses";
                break;
            }
        }
        out += ". ";
    } else if (s.outcome[0] == Rules::Outcome::BLACKJACK) {
        out += "Blackjack! ";
    }
    if (s.insuranceReturn > 0)
        out += "Insurance pays " + CHandWords::Amount(s.insuranceReturn) + ". ";
    const int64_t net = s.totalReturn - mSettledStake;
    out += net > 0   ? "You win " + CHandWords::Amount(net) + "."
           : net < 0 ? "You lose " + CHandWords::Amount(-net) + "."
                     : std::string("Push: your bet comes back.");
    out += " Credit " + CHandWords::Amount(CUserData::GetInstance().GetTotalCredit()) + ".";
    return out;
}
