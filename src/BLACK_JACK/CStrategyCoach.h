#pragma once
// The strategy coach: the expected value of stand, hit, double, split and surrender for the hand in
// play, by exact recursion over the cards still in the shoe (the shoe less every card on the table).
// Values are per unit of the hand's original bet, for the table's rules (CTableRules: this game's table
// unless told otherwise). The dealer peeks under an ace or a ten-valued card: values are those after the
// peek found no blackjack, and every draw is conditioned on it.
// A split is valued hand by hand: each split hand is dealt its second card from the shoe less the pair
// cards, and the pair cards of the hands split again, but not the other hands' other cards (the usual
// one-hand-at-a-time approximation: it leaves out that the hands draw from one shoe, and that the dealer
// does not draw when every hand busts); a pair card dealt to a split hand is split again, while the
// rules allow, when that is worth more, and a hand split again is worth what a hand of the first split
// with the same second card is (the pair cards it lacks move the whole-shoe return by under 0.003 %,
// SetReSplitsFromOwnShoe). The push of a bust split hand (this table) is valued with the dealer's bust
// chance before the busting card. Standing is not considered on a hard 11 or less.
//
// Results are memoised by shoe composition, so the caches stay valid across rounds; not thread-safe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "BLACK_JACK/CTableRules.h"

namespace BLACK_JACK {

class CStrategyCoach {
public:
    static constexpr int32_t ACTION_STAND = 0;
    static constexpr int32_t ACTION_HIT = 1;
    static constexpr int32_t ACTION_DOUBLE = 2;
    static constexpr int32_t ACTION_SPLIT = 3;
    static constexpr int32_t ACTION_SURRENDER = 4;
    static constexpr int32_t ACTION_COUNT = 5;

    // A decision at the table: the hand in play (card codes), the dealer's up card, and every other
    // card out of the shoe (the other split hands, cards seen elsewhere).
    struct Situation {
        std::vector<int32_t> hand;
        int32_t dealerUp = -1;
        std::vector<int32_t> seen;
        bool splitHand = false; // one of a split pair: split payouts, a double only by the rules
        // A split hand's round has this many hands: its pair may split again while that is under the limit.
        int32_t handCount = 2;
    };

    struct Advice {
        std::array<bool, ACTION_COUNT> legal{};
        std::array<double, ACTION_COUNT> ev{};
        int32_t best = -1;
    };

    // This game's table.
    CStrategyCoach();
    explicit CStrategyCoach(const CTableRules& rules);

    // Builds the table of the dealer's drawing sequences for this game's table (once per process; long
    // enough to matter in a frame; other rules build theirs at their first decision). The first Advise
    // builds it when nothing did before; the game calls this once the table is on screen, so neither its
    // start nor its first decision waits for it.
    static void Prepare();

    // False with a reason for an impossible situation (unknown or repeated card, bust or empty hand).
    bool Advise(const Situation& situation, Advice& out, std::string& error);
    // The insurance question under an ace: the expected value per unit of the original bet of buying
    // insurance (half the bet, paid 2:1 when the hole card is ten-valued), the hole card being any card not
    // in the situation: 1.5 p - 0.5 for a ten's chance p. Declining is worth 0; the main bet's value is
    // the same either way. False with a reason when the dealer shows no ace or the situation is impossible.
    bool InsuranceValue(const Situation& situation, double& insure, std::string& error) const;
    // The expected return per unit bet of a whole round from a full shoe, played as the coach advises
    // (no insurance).
    double ExpectedReturn();

    const CTableRules& GetRules() const { return mRules; }
    // A measuring aid, not a table rule: a hand of three or more cards hits or stands by the usual
    // single-deck total-dependent chart instead of by its composition, as published composition tables
    // that cover only the first two cards assume.
    void SetChartForThreeCards(bool on);
    // A measuring aid: each hand split again is valued from its own shoe, less the pair cards dealt to the
    // hands split before it, instead of with the values the second cards have at the first split (the
    // chances of its second card count those pair cards out either way).
    void SetReSplitsFromOwnShoe(bool on);
    // A measuring aid: every hand plays by its total, as basic strategy does: hit or stand by its total
    // (and whether that is soft) against the up card, double and surrender by the first two cards' total,
    // each the choice worth more summed over every composition of that total dealt from the full shoe
    // (hard totals from 20 down, then soft ones, so each sum plays the later cards by choices made).
    // Pairs still split by their own value: a pair has one composition.
    void SetTotalDependent(bool on);

    // "stand", "hit", "double", "split", "surrender"; "" for anything else.
    static const char* ActionName(int32_t action);
    // Each cache holds at most this many values: a full one is dropped rather than grown, so a long
    // session's memory stays bounded (a phone's). It holds the largest working set, the whole-shoe return
    // of eight decks, with room to spare; what pays across rounds is far smaller (docs/benchmarks.md).
    static constexpr size_t CACHE_LIMIT = size_t{1} << 17;
    // Forgets every cached value (benchmarks of a cold start).
    void ClearCache();
    size_t DealerCacheSize() const { return mDealerCache.size(); }
    size_t PlayCacheSize() const { return mPlayCache.size(); }

    // A shoe by rank: index 0 the ace, 1..8 the twos to nines, 9 the ten-valued cards.
    static constexpr int32_t RANKS = 10;
    static int32_t RankOf(int32_t cardCode); // -1 off the deck

private:
    // Cache keys: a shoe's composition and what else the value depends on.
    struct Key {
        uint64_t shoe = 0;
        uint32_t state = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Deck {
        std::array<int32_t, RANKS> count{};
        int32_t total = 0;
        uint64_t key = 0;
        void Remove(int32_t rank);
        void Add(int32_t rank);
    };
    // Dealer's final totals 17..21 and bust, given no dealer blackjack.
    using DealerDist = std::array<double, 6>;
    struct TermTable;
    // The dealer's final hands for the rules' dealer and shoe size, built at first use and kept.
    static const TermTable& TermsFor(const CTableRules& rules);

    Deck FullShoe() const;
    // The shoe less every card of the situation, and the hand's ranks; false with a reason.
    bool DeckOf(const Situation& situation, Deck& deck, std::vector<int32_t>& ranks,
                std::string& error) const;
    const DealerDist& Dealer(const Deck& deck, int32_t up);
    double DrawChance(const Deck& deck, int32_t up, int32_t rank) const;
    double Stand(const Deck& deck, int32_t up, int32_t total);
    double Bust(const Deck& deck, int32_t up, bool splitHand);
    // max(stand, hit) of a hand that may still draw; hard total at most 21.
    double Play(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand);
    double Hit(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand);
    // Play of a hand of three or more cards under the chart.
    double PlayByChart(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand);
    double Double(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand);
    bool MayDouble(int32_t hard, bool ace, bool splitHand) const;
    // A split hand of the pair card and its second card, that card already out of the deck.
    double SplitHand(Deck& deck, int32_t up, int32_t pairRank, int32_t second);
    // Splitting a pair (its cards out of the deck) so that the round then has `hands` hands.
    double Split(Deck& deck, int32_t up, int32_t pairRank, int32_t hands);
    // The total-dependent choices against one up card, by soft * 32 + total: 1 to stand (or double,
    // or surrender), 0 not.
    struct TotalChoices {
        bool decided = false;
        std::array<int8_t, 64> stand{};
        std::array<int8_t, 64> doubles{};
        std::array<int8_t, 64> surrender{};
    };
    void DecideTotals(int32_t up);
    // The action the total-dependent choices take among the legal ones (a pair splits by its value).
    int32_t ByTotal(int32_t up, int32_t hard, bool ace, const Advice& advice) const;
    void Evaluate(Deck& deck, int32_t up, const std::vector<int32_t>& handRanks, bool splitHand,
                  int32_t handCount, Advice& out);

    CTableRules mRules;
    bool mChartForThreeCards = false;
    bool mReSplitsFromOwnShoe = false;
    bool mTotalDependent = false;
    std::array<TotalChoices, RANKS> mTotals{};
    std::array<int32_t, RANKS> mFull{};
    const TermTable* mTerms = nullptr; // looked up at the first dealer evaluation
    std::vector<double> mProduct;      // the dealer tree's products, reused
    std::unordered_map<Key, DealerDist, KeyHash> mDealerCache;
    std::unordered_map<Key, double, KeyHash> mPlayCache;
};

} // namespace BLACK_JACK
