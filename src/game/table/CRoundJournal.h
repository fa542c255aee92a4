#pragma once
// The journal of the round in progress, so that a game killed in the middle of a round (a phone does that
// to games in the background) resumes it at the next start and settles it as it would have been settled.
//
// It holds the round's committed shoe order, its opening bet, the stakes taken so far (their count and
// their sum), every action the player took in order ("hit", "stand", "double", "split", "insurance yes",
// "insurance no") and the state the round reached. It lives with the credit in the settings file and is
// written with it in one write, each step before its effect is shown, so that storage always holds a
// credit and a journal that belong together: a kill at any moment leaves either the step before or the
// step after. The settlement writes the won credit and clears the journal in one write.
//
// Resuming replays the round: the stored stakes are given back in memory, the same shoe is dealt, every
// stake and action is taken again as it was (stakes already in storage are not written twice), and the
// round then plays on from where it stood, through the table's own steps, to its normal settlement.
//
// Text form (the value of the settings key "round"): one JSON object,
//   {"v": 1, "shoe": [52 card codes], "bet": 100, "stakes": [100, 100], "actions": ["double"],
//    "state": "GS_PLAYER_STEP"}
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CRoundJournal {
public:
    using CardList = std::vector<int32_t>;

    struct Record {
        CardList shoe;
        int64_t bet = 0;
        std::vector<int64_t> stakes;
        std::vector<std::string> actions;
        std::string state;
    };

    enum class Found {
        None,       // no round was left
        Round,      // a round to resume (Replaying from now on)
        Unreadable, // a journal that cannot be read
    };
    // Looks at the stored journal at start-up. On Round the stored stakes are given back to the credit in
    // memory (not saved), to be taken again as the replay reaches them.
    Found Load();

    static std::string Serialize(const Record& record);
    static std::optional<Record> Parse(const std::string& text);

    // A new round: the opening stake taken and the journal written with it, in one write. On failure the
    // stake is not taken (the credit is as it was), nothing is journaled, and the answer is the reason.
    std::optional<std::string> Begin(const CardList& shoe, int64_t bet);
    // A stake during the round (double, split, insurance): taken from the credit and journaled with it in
    // one write; in a replay, one already in storage is only taken again in memory.
    void Stake(int64_t amount);
    // A player's action, journaled before its effect; in a replay, one already journaled is not again.
    void Action(const std::string& action);
    // The state reached.
    void State(const std::string& state);
    // The round's winnings paid in and the journal cleared, in one write; false when not stored.
    bool Settle(int64_t win);

    bool IsActive() const { return mActive; }
    // A resumed round has not yet caught up with its journal.
    bool IsReplaying() const {
        return mActive && (mActionCursor < mRecord.actions.size() || mStakeCursor < mRecord.stakes.size());
    }
    // The next journaled action the replay has to take; none when it has caught up.
    std::optional<std::string> NextAction() const;
    // The journal holds an action the round can no longer take: it is dropped from there on.
    void AbandonReplay();
    const Record& GetRecord() const { return mRecord; }

private:
    bool Write();
    int64_t Staked() const;

    Record mRecord;
    bool mActive = false;
    size_t mActionCursor = 0;
    size_t mStakeCursor = 0;
};
