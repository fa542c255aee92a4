#include "game/table/CRoundJournal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

#include "BLACK_JACK/CBlackJackGame.h"
#include "engine/core/Log.h"
#include "services/CUserData.h"

namespace {
constexpr int kVersion = 1;
// More than any round can take (four hands of up to 11 cards, three splits, four doubles, insurance): a
// longer list is not a journal this table wrote.
constexpr size_t kMaxActions = 64;
constexpr size_t kMaxStakes = 12;

bool IsAction(const std::string& a) {
    for (const char* known :
         {"hit", "stand", "double", "split", "surrender", "insurance yes", "insurance no"})
        if (a == known)
            return true;
    return false;
}
} // namespace

std::string CRoundJournal::Serialize(const Record& r) {
    nlohmann::json doc = {{"v", kVersion},      {"shoe", r.shoe},       {"bet", r.bet},
                          {"stakes", r.stakes}, {"actions", r.actions}, {"state", r.state}};
    if (r.credit >= 0)
        doc["credit"] = r.credit;
    if (!r.commit.empty()) {
        doc["commit"] = r.commit;
        doc["salt"] = r.salt;
        doc["cut"] = r.cut;
    }
    if (!(r.rules == BLACK_JACK::CTableRules::ThisTable()))
        doc["rules"] = r.rules.ToText();
    return doc.dump();
}

std::optional<CRoundJournal::Record> CRoundJournal::Parse(const std::string& text) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    try {
        Record r;
        if (doc.at("v").get<int>() != kVersion)
            return std::nullopt;
        r.shoe = doc.at("shoe").get<CardList>();
        r.bet = doc.at("bet").get<int64_t>();
        r.stakes = doc.at("stakes").get<std::vector<int64_t>>();
        r.actions = doc.at("actions").get<std::vector<std::string>>();
        r.state = doc.at("state").get<std::string>();
        r.credit = doc.value("credit", int64_t{-1});
        r.commit = doc.value("commit", std::string());
        r.salt = doc.value("salt", std::string());
        r.cut = doc.value("cut", 0);
        if (doc.contains("rules")) {
            std::string error;
            if (!BLACK_JACK::CTableRules::Parse(doc.at("rules").get<std::string>(), r.rules, error))
                return std::nullopt;
        }
        // The shoe of that many decks, each card once a deck: anything else is not a shoe this table dealt.
        if (!BLACK_JACK::CBlackJackGame::IsShoeOf(r.shoe, r.rules.decks) || r.bet <= 0 || r.stakes.empty() ||
            r.stakes.size() > kMaxStakes || r.stakes.front() != r.bet || r.actions.size() > kMaxActions)
            return std::nullopt;
        int64_t staked = 0;
        for (int64_t s : r.stakes)
            if (s <= 0 || s > r.bet || __builtin_add_overflow(staked, s, &staked))
                return std::nullopt;
        // No stake is larger than the credit it was taken from.
        if (doc.contains("credit") && (r.credit < 0 || staked > r.credit))
            return std::nullopt;
        for (const std::string& a : r.actions)
            if (!IsAction(a))
                return std::nullopt;
        return r;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

CRoundJournal::Found CRoundJournal::Load() {
    mActive = false;
    mRecord = {};
    mActionCursor = mStakeCursor = 0;
    mPrepaidStake = 0;
    CUserData& user = CUserData::GetInstance();
    const std::string text = user.GetJournal();
    if (text.empty())
        return Found::None;
    if (!user.IsRecordTrusted()) {
        // Without a seal that holds, the journal is only text anyone could have written.
        engine::Log::Error("the journal of the round in progress is not in a sealed record; it is kept aside "
                           "and nothing is given back");
        return Found::Unreadable;
    }
    std::optional<Record> record = Parse(text);
    if (!record) {
        engine::Log::Error("the journal of the round in progress cannot be read; its stakes are given back");
        return Found::Unreadable;
    }
    int64_t staked = 0;
    for (int64_t s : record->stakes)
        staked += s;
    if (record->credit >= 0 && user.GetTotalCredit() + staked != record->credit) {
        engine::Log::Error("the journal of the round in progress does not add up with the stored credit");
        return Found::Unreadable;
    }
    mRecord = std::move(*record);
    mActive = true;
    // The replay takes every stake again, as the round did: in memory the credit is as before the round.
    user.AddCredit(Staked());
    engine::Log::Info("resuming the round in progress (" + std::to_string(mRecord.actions.size()) +
                      " actions, " + (mRecord.state.empty() ? std::string("?") : mRecord.state) + ")");
    return Found::Round;
}

int64_t CRoundJournal::Staked() const {
    return std::accumulate(mRecord.stakes.begin(), mRecord.stakes.end(), int64_t{0});
}

bool CRoundJournal::Write(bool step) {
    CUserData& user = CUserData::GetInstance();
    return step ? user.SaveStep(Serialize(mRecord), Staked())
                : user.SaveJournal(Serialize(mRecord), Staked());
}

std::optional<std::string> CRoundJournal::Begin(const CardList& shoe, int64_t bet,
                                                const BLACK_JACK::CTableRules& rules) {
    Record record;
    record.rules = rules;
    record.shoe = shoe;
    record.bet = bet;
    record.stakes = {bet};
    record.state = "GS_START";
    record.credit = CUserData::GetInstance().GetTotalCredit();
    // The deck seal, when this shoe is the committed order cut: order[cut] is dealt first.
    const CardList& order = mPendingSeal.shoe;
    if (!mPendingSeal.commit.empty() && order.size() == shoe.size() && !shoe.empty()) {
        const auto first = std::find(order.begin(), order.end(), shoe.front());
        const auto cut = static_cast<int32_t>(first - order.begin());
        bool rotated = first != order.end();
        for (size_t i = 0; rotated && i < shoe.size(); ++i)
            rotated = shoe[i] == order[(static_cast<size_t>(cut) + i) % order.size()];
        if (rotated) {
            record.commit = mPendingSeal.commit;
            record.salt = mPendingSeal.salt;
            record.cut = cut;
        }
    }
    if (auto failure = CUserData::GetInstance().TakeStake(bet, Serialize(record)))
        return failure;
    mRecord = std::move(record);
    mPendingSeal = {};
    mActive = true;
    mPrepaidStake = 0;
    mActionCursor = mRecord.actions.size();
    mStakeCursor = mRecord.stakes.size();
    return std::nullopt;
}

void CRoundJournal::SetCommitment(const std::string& commit, const std::string& saltHex,
                                  const CardList& order) {
    mPendingSeal = {};
    mPendingSeal.commit = commit;
    mPendingSeal.salt = saltHex;
    mPendingSeal.shoe = order;
}

void CRoundJournal::Stake(int64_t amount) {
    CUserData& user = CUserData::GetInstance();
    if (mPrepaidStake > 0) {
        if (mPrepaidStake != amount)
            engine::Log::Error("the round stakes " + std::to_string(amount) + " where its action journaled " +
                               std::to_string(mPrepaidStake));
        mPrepaidStake = 0;
        return;
    }
    if (!mActive) {
        user.SubCredit(amount);
        user.Save();
        return;
    }
    if (mStakeCursor < mRecord.stakes.size()) {
        // In storage already: only the memory that the replay gave back takes it again.
        if (mRecord.stakes[mStakeCursor] != amount)
            engine::Log::Error("the resumed round stakes " + std::to_string(amount) +
                               " where its journal has " + std::to_string(mRecord.stakes[mStakeCursor]));
        user.SubCredit(mRecord.stakes[mStakeCursor++]);
        return;
    }
    user.SubCredit(amount);
    mRecord.stakes.push_back(amount);
    mStakeCursor = mRecord.stakes.size();
    Write(); // a failure is logged and remembered (GetSaveFailure); the next write stores it
}

bool CRoundJournal::Action(const std::string& action, int64_t stake) {
    if (!mActive)
        return true;
    if (mActionCursor < mRecord.actions.size()) {
        if (mRecord.actions[mActionCursor] != action)
            engine::Log::Error("the resumed round takes " + action + " where its journal has " +
                               mRecord.actions[mActionCursor]);
        ++mActionCursor;
        return true;
    }
    CUserData& user = CUserData::GetInstance();
    mRecord.actions.push_back(action);
    if (stake > 0) {
        user.SubCredit(stake);
        mRecord.stakes.push_back(stake);
    }
    if (!Write(true)) {
        // Not in storage, so not played: the action and its stake are undone here as in the store.
        mRecord.actions.pop_back();
        if (stake > 0) {
            mRecord.stakes.pop_back();
            user.AddCredit(stake);
        }
        return false;
    }
    mActionCursor = mRecord.actions.size();
    mStakeCursor = mRecord.stakes.size();
    mPrepaidStake = stake;
    return true;
}

void CRoundJournal::State(const std::string& state) {
    if (!mActive || IsReplaying() || state == mRecord.state)
        return;
    mRecord.state = state;
    Write();
}

bool CRoundJournal::Settle(int64_t win) {
    CUserData& user = CUserData::GetInstance();
    user.AddCredit(win);
    const bool stored = mActive ? user.SaveJournal("", 0) : (win > 0 ? user.Save() : true);
    mActive = false;
    mRecord = {};
    mActionCursor = mStakeCursor = 0;
    mPrepaidStake = 0;
    return stored;
}

std::optional<std::string> CRoundJournal::NextAction() const {
    if (!mActive || mActionCursor >= mRecord.actions.size())
        return std::nullopt;
    return mRecord.actions[mActionCursor];
}

void CRoundJournal::AbandonReplay() {
    if (!mActive || mActionCursor >= mRecord.actions.size())
        return;
    engine::Log::Error("the resumed round cannot take its journal's next action (" +
                       mRecord.actions[std::min(mActionCursor, mRecord.actions.size() - 1)] +
                       "); it plays on from here");
    mRecord.actions.resize(mActionCursor);
    Write();
}
