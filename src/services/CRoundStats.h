#pragma once
// The player's statistics across restarts: rounds played, won, lost and pushed, blackjacks, doubled and
// split hands won, insurance bought and paid, the largest win, the net chips of the last 100 rounds, and
// how often the player's choices agreed with the strategy coach. Kept per table: this game's own table's
// as one JSON text under STORE_KEY of the settings store (where the statistics played before tables
// could be chosen stay, as this table's), every other table's in one JSON object under TABLES_KEY, by the
// table's text form (CTableRules::ToText). The store writes crash-safely. A stored record that cannot be read
// (damaged, another type, a field out of range) reads as empty, is logged, and is kept aside under
// "stats.damaged" (then
// ".damaged.1", ".2", ...; another table's under "stats_tables.damaged") at once; nothing else in the
// store, the credit least of all, is touched.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "BLACK_JACK/CTableRules.h"

namespace engine {
class SettingsStore;
}

class CRoundStats {
public:
    static constexpr const char* STORE_KEY = "stats";
    static constexpr const char* TABLES_KEY = "stats_tables";
    static constexpr size_t NET_HISTORY = 100;

    // One settled round, as the table saw it.
    struct Round {
        int64_t net = 0; // everything paid back less everything staked (insurance included)
        bool blackjack = false;
        int32_t doublesWon = 0;
        int32_t splitsWon = 0; // split hands that won
        bool insuranceBought = false;
        bool insurancePaid = false;
    };

    int64_t rounds = 0, won = 0, lost = 0, pushed = 0, blackjacks = 0, doublesWon = 0, splitsWon = 0;
    int64_t insuranceBought = 0, insurancePaid = 0, largestWin = 0;
    int64_t coachDecisions = 0, coachAgreed = 0;
    std::deque<int64_t> net; // oldest first, at most NET_HISTORY

    static CRoundStats& GetInstance();

    void AddRound(const Round& round);
    void AddDecision(bool agreedWithCoach);
    // Share of decisions that agreed with the coach, 0..1; negative before the first decision.
    double CoachAccuracy() const;

    std::string ToJson() const;
    // False with a reason for text that is not a whole record; out is left as it was then.
    static bool FromJson(std::string_view text, CRoundStats& out, std::string& reason);

    // The table whose record Load reads and Save writes: this game's own until told. Changes no count.
    void SetTable(const BLACK_JACK::CTableRules& table) { mTable = table; }
    const BLACK_JACK::CTableRules& GetTable() const { return mTable; }

    // Reads the table's record from the store (see above for a damaged one); an absent one reads as empty.
    void Load(engine::SettingsStore* store);
    bool Save(engine::SettingsStore* store) const;
    // Every count to zero; the table stays.
    void Clear();

private:
    bool IsOwnTable() const;
    void LoadOtherTable(engine::SettingsStore& store);

    BLACK_JACK::CTableRules mTable = BLACK_JACK::CTableRules::ThisTable();
};
