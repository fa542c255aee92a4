#pragma once
// The decision drill's tally across restarts: decisions and right answers by kind of hand (hard, soft,
// pairs) and the costliest mistakes, most costly first, each with its hand, the dealer's up card, the
// choice, the better choice and what it cost in bets. Kept as one JSON text under STORE_KEY, sealed with
// the game's other values (CSaveSeal): an edited tally is not believed. A stored tally that cannot be read
// reads as empty, is logged and kept aside under "drill.damaged" (".1", ...), as the statistics are.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
}

class CDrillTally {
public:
    static constexpr const char* STORE_KEY = "drill";
    static constexpr int32_t KINDS = 3; // hard, soft, pairs (CDecisionDrill::Kind)
    static constexpr size_t COSTLIEST_KEPT = 5;

    struct Mistake {
        std::vector<int32_t> hand; // card codes
        int32_t dealerUp = -1;
        int32_t choice = -1; // the coach's actions (CStrategyCoach::ACTION_...)
        int32_t best = -1;
        double cost = 0; // in bets
        bool operator==(const Mistake&) const = default;
    };

    std::array<int64_t, KINDS> decisions{};
    std::array<int64_t, KINDS> right{};
    std::vector<Mistake> costliest; // most costly first; of equal costs the earlier first

    static CDrillTally& GetInstance();

    // One judged decision; a wrong one is kept among the costliest when it is costly enough.
    void Add(int32_t kind, bool wasRight, const Mistake& mistake);
    // Share of right answers, 0..1, of one kind or (kind < 0) of all; negative before the first.
    double Accuracy(int32_t kind = -1) const;
    int64_t Decisions() const { return decisions[0] + decisions[1] + decisions[2]; }

    std::string ToJson() const;
    // False with a reason for text that is not a whole tally; out is left as it was then.
    static bool FromJson(std::string_view text, CDrillTally& out, std::string& reason);

    void Load(engine::SettingsStore* store);
    bool Save(engine::SettingsStore* store) const;
    void Clear() { *this = CDrillTally(); }
};
