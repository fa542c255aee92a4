#include "game/coach/CTableWatch.h"

#include "BLACK_JACK/CBJCardInfo.h"
#include "BLACK_JACK/CCardNames.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"
#include "game/table/CBlackJack.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "services/CDrillTally.h"
#include "services/CFairnessLog.h"
#include "services/CRoundStats.h"
#include "services/UIMANAGER/CUIManager.h"

#include <cstdio>

using BLACK_JACK::CBlackJackRules;
using BLACK_JACK::CFairnessProof;
using BLACK_JACK::CStrategyCoach;

CTableWatch* CTableWatch::mInstance = nullptr;

namespace {
// The coach's action behind a table button; -1 for the betting buttons.
int32_t CoachAction(int32_t uiAction) {
    switch (uiAction) {
    case CBlackJackUI::ACTION_HIT:
        return CStrategyCoach::ACTION_HIT;
    case CBlackJackUI::ACTION_STAND:
        return CStrategyCoach::ACTION_STAND;
    case CBlackJackUI::ACTION_DOUBLE_DOWN:
        return CStrategyCoach::ACTION_DOUBLE;
    case CBlackJackUI::ACTION_SPLIT:
        return CStrategyCoach::ACTION_SPLIT;
    default:
        return -1;
    }
}

// The game button each coach action lights.
const char* ButtonPath(int32_t action) {
    switch (action) {
    case CStrategyCoach::ACTION_HIT:
        return "gameButton/hit";
    case CStrategyCoach::ACTION_STAND:
        return "gameButton/stand";
    case CStrategyCoach::ACTION_DOUBLE:
        return "gameButton/doubledown";
    case CStrategyCoach::ACTION_SPLIT:
        return "gameButton/split";
    default:
        return "";
    }
}

const char* ActionWord(int32_t action) {
    switch (action) {
    case CStrategyCoach::ACTION_HIT:
        return "Hit";
    case CStrategyCoach::ACTION_STAND:
        return "Stand";
    case CStrategyCoach::ACTION_DOUBLE:
        return "Double Down";
    case CStrategyCoach::ACTION_SPLIT:
        return "Split";
    case CTableWatch::MARK_INSURE:
        return "Insurance";
    case CTableWatch::MARK_DECLINE:
        return "No insurance";
    default:
        return "";
    }
}

bool StoredFlag(const char* key) {
    const engine::SettingsStore* store = engine::SettingsStore::Current();
    return store && store->GetInt(key, 0) == 1;
}

std::string Names(const BLACK_JACK::CBlackJackGame::CardList* cards) {
    return cards ? BLACK_JACK::CCardNames::Join(*cards) : std::string();
}
} // namespace

bool CTableWatch::IsCoachShown() {
    return StoredFlag(COACH_KEY);
}

bool CTableWatch::IsFairnessShown() {
    return StoredFlag(FAIRNESS_KEY);
}

bool CTableWatch::ShowCoach(bool on) {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    const bool stored = store && store->SetInt(COACH_KEY, on ? 1 : 0);
    mMarkedKey = "?";
    UpdateMarker();
    if (!on)
        ShowNote("");
    return stored;
}

bool CTableWatch::ShowFairness(bool on) {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    const bool stored = store && store->SetInt(FAIRNESS_KEY, on ? 1 : 0);
    ShowFingerprint();
    return stored;
}

void CTableWatch::Awake() {
    mInstance = this;
    CRoundStats::GetInstance().Load(engine::SettingsStore::Current());
    CDrillTally::GetInstance().Load(engine::SettingsStore::Current());
    mTable.Attach();
    if (engine::Scene* scene = GetScene())
        mIdleWork = scene->AddIdleWork([this] { return WorkAhead(); }); // removed in OnDestroy
}

void CTableWatch::OnDestroy() {
    if (engine::Scene* scene = GetScene(); scene && mIdleWork)
        scene->RemoveIdleWork(mIdleWork);
    SavePending(true);
    mTable.Detach();
    if (mInstance == this)
        mInstance = nullptr;
}

void CTableWatch::SetUIRoot(engine::Node* uiRoot) {
    mUIRoot = uiRoot;
    if (!uiRoot)
        return;
    mMarker = uiRoot->Find("coach/marker");
    mNoteNode = uiRoot->Find("coach/note");
    mNoteText = CUIUtil::FindText(uiRoot, "coach/note/Text");
    mFingerprintNode = uiRoot->Find("coach/fingerprint");
    mFingerprintText = CUIUtil::FindText(uiRoot, "coach/fingerprint/Text");
    mCutButton = uiRoot->Find("coach/cut");
    if (!mMarker || !mNoteText || !mFingerprintText || !mCutButton)
        engine::Log::Error(
            "coach nodes not found under the UI root: the coach and the fingerprint stay hidden");
    CUIUtil::AddButtonListener(uiRoot, "coach/cut", engine::Bind(this, &CTableWatch::OnClickCut));
    CUIUtil::Show(mMarker.Get(), false);
    CUIUtil::Show(mNoteNode.Get(), false);
    ShowFingerprint();
}

std::string CTableWatch::SituationKey(CStrategyCoach::Situation* s) const {
    const CBlackJack* table = mTable.Get();
    if (!table || table->GetGameStatus() != CBlackJack::GS_PLAYER_STEP || !table->CanHit())
        return "";
    const auto& rules = table->GetRules();
    const int32_t index = table->GetPlayerGameIndex();
    const auto* hand = rules.GetPlayerCard(index);
    const auto* other = table->GetGameCount() > 1 ? rules.GetPlayerCard(1 - index) : nullptr;
    if (!hand || hand->empty() || rules.GetDealerCardCount() < 1)
        return "";
    if (s) {
        s->hand = *hand;
        s->dealerUp = rules.GetDealerCard()[0];
        s->seen = other ? *other : std::vector<int32_t>{};
        s->splitHand = table->GetGameCount() > 1;
    }
    return Names(hand) + "/" + BLACK_JACK::CBJCardInfo::GetPrintText(rules.GetDealerCard()[0]) + "/" +
           Names(other) + (table->CanDoubleDown() ? "/d" : "/") + (table->CanSplit() ? "s" : "");
}

std::string CTableWatch::InsuranceKey(CStrategyCoach::Situation* s) const {
    const CBlackJack* table = mTable.Get();
    if (!table || !table->CanAnswerInsurance())
        return "";
    const auto& rules = table->GetRules();
    const auto* hand = rules.GetPlayerCard(0);
    if (!hand || hand->empty() || rules.GetDealerCardCount() < 1)
        return "";
    if (s) {
        s->hand = *hand;
        s->dealerUp = rules.GetDealerCard()[0];
        s->seen.clear();
    }
    return "insurance/" + Names(hand) + "/" + BLACK_JACK::CBJCardInfo::GetPrintText(rules.GetDealerCard()[0]);
}

std::string CTableWatch::MarkerKey() const {
    std::string key = InsuranceKey(nullptr);
    return key.empty() ? SituationKey(nullptr) : key;
}

int32_t CTableWatch::InsuranceAdvice(double* cost) const {
    CStrategyCoach::Situation s;
    if (InsuranceKey(&s).empty())
        return -1;
    double insure = 0;
    std::string error;
    if (!mCoach.InsuranceValue(s, insure, error)) {
        engine::Log::Error("coach: " + error);
        return -1;
    }
    if (cost)
        *cost = insure > 0 ? insure : -insure;
    return insure > 0 ? MARK_INSURE : MARK_DECLINE;
}

const CTableWatch::Decision* CTableWatch::CurrentAdvice() {
    CStrategyCoach::Situation s;
    const std::string key = SituationKey(&s);
    if (key.empty())
        return nullptr;
    if (mDecision.valid && mDecision.key == key)
        return &mDecision;
    std::string error;
    mDecision = Decision{};
    ++mAdviceCount;
    if (!mCoach.Advise(s, mDecision.advice, error)) {
        engine::Log::Error("coach: " + error);
        return nullptr;
    }
    // Only what the table lights can be advised (the credit may not cover a double or a split).
    auto& a = mDecision.advice;
    const CBlackJack* table = mTable.Get();
    a.legal[CStrategyCoach::ACTION_DOUBLE] = a.legal[CStrategyCoach::ACTION_DOUBLE] && table->CanDoubleDown();
    a.legal[CStrategyCoach::ACTION_SPLIT] = a.legal[CStrategyCoach::ACTION_SPLIT] && table->CanSplit();
    a.best = -1;
    for (int32_t i = 0; i < CStrategyCoach::ACTION_COUNT; ++i)
        if (a.legal[static_cast<size_t>(i)] &&
            (a.best < 0 || a.ev[static_cast<size_t>(i)] > a.ev[static_cast<size_t>(a.best)]))
            a.best = i;
    mDecision.key = key;
    mDecision.valid = true;
    return &mDecision;
}

bool CTableWatch::WorkAhead() {
    // The coach's exact values cost a throttled phone's frame (each choice is scored for the statistics,
    // shown or not): its shared table, then the advice for the decision the table waits for, while the
    // player is still thinking. The choice then finds it cached; a tap quicker than the idle time still
    // has it computed in its frame.
    if (!mCoachPrepared) {
        BLACK_JACK::CStrategyCoach::Prepare();
        mCoachPrepared = true;
        return true;
    }
    if (const std::string key = SituationKey(nullptr); !key.empty() && key != mAheadKey) {
        mAheadKey = key; // tried once: an advice that fails is not tried again in every idle spell
        CurrentAdvice();
    }
    return false;
}

bool CTableWatch::NeedsNextFrame() const {
    return mStatsToSave || !mFairnessToSave.empty() || (IsCoachShown() && MarkerKey() != mMarkedKey);
}

void CTableWatch::SavePending(bool all) {
    if (mStatsToSave) {
        mStatsToSave = false;
        CRoundStats::GetInstance().Save(engine::SettingsStore::Current());
        if (!all)
            return;
    }
    if (!mFairnessToSave.empty()) {
        CFairnessLog::Append(engine::SettingsStore::Current(), mFairnessToSave);
        mFairnessToSave.clear();
    }
}

void CTableWatch::Update() {
    SavePending(false);
    if (!mTable.Attach())
        return;
    UpdateMarker();
}

void CTableWatch::UpdateMarker() {
    const bool shown = IsCoachShown();
    const std::string key = MarkerKey();
    if (key == mMarkedKey)
        return;
    mMarkedKey = key;
    mMarked = -1;
    engine::Node* marker = mMarker.Get();
    engine::Node* root = mUIRoot.Get();
    engine::Node* button = nullptr;
    int32_t best = -1;
    if (shown && marker && root) {
        if (const int32_t answer = InsuranceAdvice(nullptr); answer >= 0) {
            const auto* popup = UIMANAGER::CUIManager::GetInstance().GetInsurance<engine::Component>();
            engine::Node* node = popup ? popup->GetNode() : nullptr;
            button = node ? node->Find(answer == MARK_INSURE ? "yes_btn" : "no_btn") : nullptr;
            best = answer;
        } else if (const Decision* d = CurrentAdvice()) {
            button = root->Find(ButtonPath(d->advice.best));
            best = d->advice.best;
        }
    }
    if (!button) {
        CUIUtil::Show(marker, false);
        return;
    }
    mMarked = best;
    // Under the button it lights, so it follows the button's anchoring (and hides with its popup).
    marker->SetParent(button, false);
    marker->SetLocalPosition({0, 36, 0});
    CUIUtil::Show(marker, true);
}

void CTableWatch::OnActionChosen(int32_t uiAction) {
    const int32_t chosen = CoachAction(uiAction);
    CBlackJack* table = mTable.Get();
    if (chosen < 0 || !table)
        return;
    // Only a choice the table will take counts.
    const bool accepted = (chosen == CStrategyCoach::ACTION_HIT || chosen == CStrategyCoach::ACTION_STAND)
                              ? table->CanHit()
                          : chosen == CStrategyCoach::ACTION_DOUBLE ? table->CanDoubleDown()
                                                                    : table->CanSplit();
    if (!accepted)
        return;
    const Decision* d = CurrentAdvice();
    if (!d || d->advice.best < 0)
        return;
    const auto& a = d->advice;
    const bool agreed = chosen == a.best;
    CRoundStats::GetInstance().AddDecision(agreed);
    if (!agreed)
        Missed(a.best, a.ev[static_cast<size_t>(a.best)] - a.ev[static_cast<size_t>(chosen)]);
    CUIUtil::Show(mMarker.Get(), false);
}

void CTableWatch::OnInsuranceAnswered(bool insured) {
    double cost = 0;
    const int32_t better = InsuranceAdvice(&cost);
    if (better < 0)
        return;
    const bool agreed = (better == MARK_INSURE) == insured;
    CRoundStats::GetInstance().AddDecision(agreed);
    if (!agreed)
        Missed(better, cost);
    CUIUtil::Show(mMarker.Get(), false);
}

void CTableWatch::Missed(int32_t better, double cost) {
    if (cost > mMissedCost) {
        mMissedCost = cost;
        mMissedBest = better;
    }
}

void CTableWatch::OnRoundEvent(int32_t event) {
    CBlackJack* table = mTable.Get();
    if (!table)
        return;
    if (event == CBlackJack::ROUND_BETTING_OPEN) {
        mMissedBest = -1;
        mMissedCost = 0;
        mProof = CFairnessProof::Record{};
        mCommitted = false;
        const auto& shoe = table->GetRules().GetShoeOrder();
        if (shoe.size() == static_cast<size_t>(BLACK_JACK::CBJCardInfo::CARD_MAX) &&
            CFairnessProof::NewSalt(mProof.salt)) {
            mProof.order = shoe;
            mProof.commit = CFairnessProof::Commit(mProof.salt, mProof.order);
            mCommitted = !mProof.commit.empty();
            // Journaled with the round, so that a round resumed after a restart stays provable.
            if (mCommitted)
                table->GetJournal().SetCommitment(mProof.commit, CFairnessProof::SaltHex(mProof.salt),
                                                  mProof.order);
        }
        mFingerprint = mCommitted ? CFairnessProof::Fingerprint(mProof.commit) : "";
        ShowFingerprint();
    } else if (event == CBlackJack::ROUND_DEALT) {
        mCommitted = mCommitted && table->IsDealtFromCut();
        mProof.cut = table->GetCut();
        if (!table->IsDealtFromCut())
            TakeResumedSeal(*table);
        ShowNote("");
        ShowFingerprint();
    }
}

void CTableWatch::TakeResumedSeal(const CBlackJack& table) {
    // A resumed round deals its journal's shoe: the seal it was dealt under, when the journal holds one
    // that matches that shoe.
    const CRoundJournal::Record& journal = table.GetJournal().GetRecord();
    CFairnessProof::Record proof;
    if (journal.commit.empty() || journal.cut < CFairnessProof::CUT_MIN ||
        journal.cut > CFairnessProof::CUT_MAX ||
        journal.shoe.size() != static_cast<size_t>(BLACK_JACK::CBJCardInfo::CARD_MAX) ||
        !CFairnessProof::ParseSalt(journal.salt, proof.salt))
        return;
    const size_t n = journal.shoe.size();
    proof.order.resize(n);
    for (size_t i = 0; i < n; ++i)
        proof.order[(static_cast<size_t>(journal.cut) + i) % n] = journal.shoe[i];
    proof.cut = journal.cut;
    proof.commit = CFairnessProof::Commit(proof.salt, proof.order);
    if (proof.commit != journal.commit)
        return;
    mProof = std::move(proof);
    mCommitted = true;
    mFingerprint = CFairnessProof::Fingerprint(mProof.commit);
}

void CTableWatch::OnClickCut() {
    CBlackJack* table = mTable.Get();
    if (!table || !IsFairnessShown())
        return;
    // Where the deck is cut comes from the shuffle's own generator: no moment of a tap can aim it.
    const int32_t cut = CFairnessProof::RandomCut();
    if (table->SetCut(cut))
        ShowFingerprint();
}

void CTableWatch::OnSettled(const CBlackJackRules::Settlement& settled) {
    SavePending(true); // an earlier round's, if its frames have not come yet
    RecordRound(settled);
    RecordFairness();
    if (IsCoachShown() && mMissedBest >= 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%s was better by %.2f of your bet", ActionWord(mMissedBest),
                      mMissedCost);
        ShowNote(text);
    }
}

void CTableWatch::RecordRound(const CBlackJackRules::Settlement& settled) {
    const CBlackJack* table = mTable.Get();
    if (!table)
        return;
    const auto& rules = table->GetRules();
    const int64_t bet = table->GetTotalBet(); // per hand, doubled after a double down
    const int64_t placed = table->IsDoubleDown() ? bet / 2 : bet;
    int64_t staked = bet * settled.handCount;
    if (table->IsInsuranceEnabled())
        staked += CBlackJackRules::InsuranceCost(placed);
    CRoundStats::Round round;
    round.net = settled.totalReturn - staked;
    for (int32_t h = 0; h < settled.handCount; ++h) {
        const auto o = settled.outcome[static_cast<size_t>(h)];
        const bool won = o == CBlackJackRules::Outcome::WIN || o == CBlackJackRules::Outcome::BLACKJACK;
        round.blackjack = round.blackjack || o == CBlackJackRules::Outcome::BLACKJACK;
        round.doublesWon += table->IsDoubleDown() && won ? 1 : 0;
        round.splitsWon += settled.handCount > 1 && won ? 1 : 0;
    }
    round.insuranceBought = table->IsInsuranceEnabled();
    round.insurancePaid = settled.insuranceReturn > 0;
    CRoundStats& stats = CRoundStats::GetInstance();
    stats.AddRound(round);
    mStatsToSave = true;

    std::string line = "round: player " + Names(rules.GetPlayerCard(0));
    if (settled.handCount > 1)
        line += " | " + Names(rules.GetPlayerCard(1));
    line += " dealer " + Names(&rules.GetDealerCard());
    engine::Log::Info(line);
}

void CTableWatch::RecordFairness() {
    const CBlackJack* table = mTable.Get();
    if (!table)
        return;
    if (!mCommitted) {
        engine::Log::Info("fairness: this round is not provable (its cards were not the committed shoe)");
        return;
    }
    const auto& shoe = table->GetRules().GetShoeOrder();
    const auto dealt = static_cast<size_t>(std::max(0, table->GetRules().GetDealtCount()));
    mProof.dealt.assign(shoe.begin(),
                        shoe.begin() + static_cast<std::ptrdiff_t>(std::min(dealt, shoe.size())));
    const std::string record = CFairnessProof::Format(mProof);
    engine::Log::Info("fairness: " + record);
    mFairnessToSave = record;
    mCommitted = false; // one record per commitment
}

void CTableWatch::ShowNote(const std::string& text) {
    mNote = text;
    if (engine::Text* t = mNoteText.Get())
        t->SetText(text);
    CUIUtil::Show(mNoteNode.Get(), !text.empty());
}

void CTableWatch::ShowFingerprint() {
    const CBlackJack* table = mTable.Get();
    const bool betting = table && table->GetGameStatus() == CBlackJack::GS_IDLE;
    const bool shown = IsFairnessShown() && !mFingerprint.empty();
    if (engine::Text* t = mFingerprintText.Get()) {
        std::string text = "Deck sealed\n" + mFingerprint;
        const int32_t cut = !betting && mProof.cut > 0 ? mProof.cut : table ? table->GetCut() : 0;
        if (!mCommitted && table && !betting)
            text = "No deck seal\nthis round";
        else if (cut > 0)
            text += "\ncut " + std::to_string(cut);
        t->SetText(text);
    }
    CUIUtil::Show(mFingerprintNode.Get(), shown);
    CUIUtil::Show(mCutButton.Get(), shown && betting);
}
