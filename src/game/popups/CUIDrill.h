#pragma once
// The decision drill's screen ("setting/drill", opened by the settings panel's DRILL between rounds): the
// dealer's up card and the player's hand in the table's card faces, the legal choices as buttons ("hit",
// "stand", "double", "split", "surrender"; keys H S D P R through keyboard play), the verdict line in the
// coach's words under the hand it judged, and the tally so far. A choice is judged at once (CDecisionDrill)
// and the next decision is on screen in the same frame, its cards fading in within a card's flip. No chip
// moves and the credit is never read or written: the drill only keeps its tally (CDrillTally, saved on the
// frame after a choice). The next decision is dealt and valued on a frame of its own while the player looks
// at this one, so a choice's frame holds no coach work. The verdict and each new hand are told to the screen
// reader.
#include <memory>
#include <optional>
#include <string>

#include "BLACK_JACK/CDecisionDrill.h"
#include "BLACK_JACK/CTableRules.h"
#include "engine/core/Component.h"

class CUIDrill : public engine::Component {
public:
    // The cards fade in for at most this long (a card's half flip at the table is 0.4 s).
    static constexpr float FADE_SECONDS = 0.2f;
    static constexpr int32_t HAND_CARDS_SHOWN = 3;

    // The rules the drill deals and judges by: the table's.
    static BLACK_JACK::CTableRules TableRules();

    // Shows the drill; false (nothing shown) while a round is in play.
    bool Open();
    void Close();
    bool IsShown() const;
    // A choice by the coach's action (CStrategyCoach::ACTION_...); false when it is not a legal one now.
    bool Choose(int32_t action);

    // For scripts and tests.
    const BLACK_JACK::CDecisionDrill::Decision* GetDecision() const;
    const std::string& GetVerdict() const { return mVerdict; }
    bool IsNextReady() const { return mNext.has_value(); }
    // Shows the decision of these cards in place of the one on screen (not judged): a lesson's hand, and
    // the fixed decisions of tests. False with the coach's reason for an impossible one.
    bool ShowDecision(const std::vector<int32_t>& hand, int32_t dealerUp, std::string& error);
    // The tally's line ("Right 7 of 9: hard 5 of 6, soft 1 of 2, pairs 1 of 1").
    static std::string TallyLine();
    // The hand in words for the screen reader ("You have 10 of spades and 6 of hearts: 16. The dealer
    // shows 10 of diamonds.").
    static std::string HandSentence(const BLACK_JACK::CDecisionDrill::Decision& d);

    void Awake() override;
    void Update() override;
    bool NeedsNextFrame() const override;

private:
    void Present(bool fade);
    void Say(const std::string& text);
    BLACK_JACK::CDecisionDrill& Drill();

    std::unique_ptr<BLACK_JACK::CDecisionDrill> mDrill;
    std::optional<BLACK_JACK::CDecisionDrill::Decision> mCurrent;
    std::optional<BLACK_JACK::CDecisionDrill::Decision> mNext;
    std::string mVerdict;
    std::string mLast; // the hand the verdict is about, in words
    bool mSavePending = false;
};
