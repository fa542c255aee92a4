#pragma once
// The journal of the round in progress, so that a game killed in the middle of a round (a phone does that
// to games in the background) resumes it at the next start and settles it as it would have been settled.
//
// It holds the table's rules, the round's committed shoe order, its opening bet, the stakes taken so far
// (their count and their sum), every action the player took in order ("hit", "stand", "double", "split",
// "surrender", "insurance yes", "insurance no") and the state the round reached. It lives with the credit in
// the settings file and is written with it in one write, each step before its effect is shown, so that
// storage always holds a credit and a journal that belong together: a kill at any moment leaves either the
// step before or the step after. The settlement writes the won credit and clears the journal in one write.
//
// Resuming replays the round: the stored stakes are given back in memory, the same shoe is dealt, every
// stake and action is taken again as it was (stakes already in storage are not written twice), and the
// round then plays on from where it stood, through the table's own steps, to its normal settlement.
//
// Text form (deciphered: the settings key "round" holds it only enciphered, CUserData): one JSON object,
//   {"v": 1, "shoe": [52 card codes], "bet": 100, "stakes": [100, 100], "actions": ["double"],
//    "state": "GS_PLAYER_STEP", "credit": 1000, "commit": "<64 hex>", "salt": "<32 hex>", "cut": 17,
//    "rules": "decks=6 dealer=s17 ..."}
// "credit" is the credit the round's first stake was taken from: the stakes never add up to more, and
// with the stored credit they add up to it exactly. "commit", "salt" and "cut" are the round's deck seal,
// so that a resumed round stays provable; all four are absent from journals of earlier versions. "rules" is
// the table's text form (CTableRules::ToText), written for every table but this game's own: a journal
// without it is this game's table. The shoe must be a permutation of that table's decks (52 codes, each
// once a deck), or the journal is not read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BLACK_JACK/CTableRules.h"

class CRoundJournal {
public:
    using CardList = std::vector<int32_t>;

    struct Record {
        CardList shoe;
        int64_t bet = 0;
        std::vector<int64_t> stakes;
        std::vector<std::string> actions;
        std::string state;
        int64_t credit = -1; // the credit before the round; -1: not journaled
        std::string commit;  // the deck seal's commitment (hex); empty: none
        std::string salt;    // its salt (hex)
        int32_t cut = 0;
        BLACK_JACK::CTableRules rules = BLACK_JACK::CTableRules::ThisTable();
    };

    enum class Found {
        None,       // no round was left
        Round,      // a round to resume (Replaying from now on)
        Unreadable, // a journal that cannot be read
    };
    // Looks at the stored journal at start-up. On Round the stored stakes are given back to the credit in
    // memory (not saved), to be taken again as the replay reaches them. A journal that the sealed record
    // does not vouch for, or whose stakes do not add up with the stored credit, is Unreadable.
    Found Load();

    static std::string Serialize(const Record& record);
    static std::optional<Record> Parse(const std::string& text);

    // A new round: the opening stake taken and the journal written with it, in one write. On failure the
    // stake is not taken (the credit is as it was), nothing is journaled, and the answer is the reason.
    std::optional<std::string>
    Begin(const CardList& shoe, int64_t bet,
          const BLACK_JACK::CTableRules& rules = BLACK_JACK::CTableRules::ThisTable());
    // The deck seal of the round about to begin (its committed order before the cut): the next Begin
    // journals the commitment, its salt and the cut, when its shoe is that order cut.
    void SetCommitment(const std::string& commit, const std::string& saltHex, const CardList& order);
    // A stake during the round (double, split, insurance): taken from the credit and journaled with it in
    // one write; in a replay, one already in storage is only taken again in memory; one that its action
    // journaled already (Action with a stake) is not taken twice.
    void Stake(int64_t amount);
    // A player's action, journaled before its effect, with the stake it takes (0: none) in the same
    // write; in a replay, one already journaled is not again. False when the write did not reach storage:
    // nothing of it is taken or journaled, and the action must not be shown.
    bool Action(const std::string& action, int64_t stake = 0);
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
    // step: a step refused when not stored (nothing of it stays in memory), else kept for the next write.
    bool Write(bool step = false);
    int64_t Staked() const;

    Record mRecord;
    Record mPendingSeal;       // commit, salt and the committed order (in shoe) for the next Begin
    int64_t mPrepaidStake = 0; // taken and journaled by its action; the matching Stake takes nothing
    bool mActive = false;
    size_t mActionCursor = 0;
    size_t mStakeCursor = 0;
};
