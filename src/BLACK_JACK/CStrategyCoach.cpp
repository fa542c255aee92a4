#include "BLACK_JACK/CStrategyCoach.h"

#include "BLACK_JACK/CBJCardInfo.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

namespace BLACK_JACK {

namespace {
constexpr int32_t ACE = 0;
constexpr int32_t TEN = 9;
constexpr int32_t BUST = 5;       // the dealer's outcomes: 17, 18, 19, 20, 21, bust
constexpr int32_t MAX_DRAWS = 12; // hole card and draws of one dealer hand
constexpr int32_t MAX_MULT = 16;
// Bit offsets of each rank's count in a shoe key: six bits for the aces to nines (at most 32 in eight
// decks), eight for the tens (at most 128).
constexpr std::array<int32_t, CStrategyCoach::RANKS> SHIFT = {0, 6, 12, 18, 24, 30, 36, 42, 48, 54};

int32_t Value(int32_t rank) {
    return rank == ACE ? 1 : rank + 1;
}
int32_t Best(int32_t hard, bool ace) {
    return ace && hard + 10 <= 21 ? hard + 10 : hard;
}
// Where the total-dependent choices keep a hand's: soft * 32 + its total.
size_t TotalIndex(int32_t hard, bool ace) {
    const int32_t best = Best(hard, ace);
    return static_cast<size_t>((best != hard ? 32 : 0) + best);
}
// The hole card that would have made a dealer blackjack, ruled out by the peek; -1 for no peek.
int32_t Excluded(int32_t up) {
    return up == ACE ? TEN : up == TEN ? ACE : -1;
}

// One final dealer hand as a multiset of the cards drawn after the up card (hole card first), with the
// number of orders in which the dealer draws exactly it: the chance of any one order depends only on the
// multiset, so a shoe's dealer odds are a sum over these. A hand's term is the product of one falling
// factorial per rank it holds, read from a flat table (rank * FACTOR_STRIDE + multiplicity).
// The hands are kept as a tree of their ranks from the tens down, each node one rank's multiplicity
// times its parent's product, so hands that share their high ranks share those multiplications. Bust
// hands are left out: the bust chance is what the others leave.
constexpr int32_t FACTOR_STRIDE = MAX_MULT + 1;
constexpr int32_t FACTOR_ONE = CStrategyCoach::RANKS * FACTOR_STRIDE;
// A node while the tree is built.
struct DealerNode {
    double orders = 0;   // 0 for a node that ends no hand
    uint32_t parent = 0; // an earlier node; node 0 is the root, the empty product
    uint16_t factor = 0; // into the falling factorials
    uint16_t slot = 0;   // outcome * (MAX_DRAWS + 1) + number of cards drawn
};
// The tree as evaluated: a node's product is its parent's times one factor (parents come first).
struct DealerStep {
    uint32_t parent = 0;
    uint32_t factor = 0;
};
// A final hand: its node's product, times its orders, over the falling factorial of the shoe's size.
struct DealerHand {
    double orders = 0;
    uint32_t node = 0;
    uint32_t size = 0;
};
struct DealerTree {
    std::vector<DealerStep> steps;
    std::vector<DealerHand> hands;              // by outcome
    std::array<uint32_t, BUST + 1> firstHand{}; // of each outcome, and the end
};

struct DealerRule {
    bool hitsSoft17 = false;
    std::array<int32_t, CStrategyCoach::RANKS> full{};
};

void Enumerate(const DealerRule& rule, int32_t up, std::array<int32_t, CStrategyCoach::RANKS>& drawn,
               int32_t size, int32_t hard, bool ace, std::map<uint64_t, std::pair<double, int32_t>>& out) {
    const int32_t best = Best(hard, ace);
    const bool soft17 = best == 17 && ace && hard + 10 == 17;
    if (hard > 21 || best > CBJCardInfo::DEALER_STAND_LIMIT ||
        (best == CBJCardInfo::DEALER_STAND_LIMIT && !(soft17 && rule.hitsSoft17))) {
        if (size == 1 && best == 21)
            return; // a dealer blackjack: the peek has ruled it out
        uint64_t packed = 0;
        for (int32_t r = 0; r < CStrategyCoach::RANKS; ++r)
            packed |= static_cast<uint64_t>(drawn[static_cast<size_t>(r)]) << (5 * r);
        auto& e = out[packed];
        e.first += 1;
        e.second = hard > 21 ? BUST : best - 17;
        return;
    }
    for (int32_t r = 0; r < CStrategyCoach::RANKS; ++r) {
        auto& d = drawn[static_cast<size_t>(r)];
        if (d + (r == up ? 1 : 0) >= rule.full[static_cast<size_t>(r)])
            continue;
        ++d;
        Enumerate(rule, up, drawn, size + 1, hard + Value(r), ace || r == ACE, out);
        --d;
    }
}
} // namespace

struct CStrategyCoach::TermTable {
    std::array<DealerTree, RANKS> byUp;
};

namespace {
DealerRule RuleOf(const CTableRules& rules) {
    DealerRule rule;
    rule.hitsSoft17 = rules.dealerHitsSoft17;
    for (int32_t r = 0; r < CStrategyCoach::RANKS; ++r)
        rule.full[static_cast<size_t>(r)] = (r == TEN ? 16 : 4) * rules.decks;
    return rule;
}

CTableRules Checked(CTableRules rules) {
    rules.decks = std::clamp(rules.decks, 1, CTableRules::MAX_DECKS);
    rules.maxSplits = std::clamp(rules.maxSplits, 0, 3);
    return rules;
}
} // namespace

void CStrategyCoach::Deck::Remove(int32_t rank) {
    --count[static_cast<size_t>(rank)];
    --total;
    key -= uint64_t{1} << SHIFT[static_cast<size_t>(rank)];
}

void CStrategyCoach::Deck::Add(int32_t rank) {
    ++count[static_cast<size_t>(rank)];
    ++total;
    key += uint64_t{1} << SHIFT[static_cast<size_t>(rank)];
}

CStrategyCoach::CStrategyCoach() : CStrategyCoach(CTableRules::ThisTable()) {}

CStrategyCoach::CStrategyCoach(const CTableRules& rules) : mRules(Checked(rules)) {
    const DealerRule rule = RuleOf(mRules);
    mFull = rule.full;
}

// The dealer's final hands for a dealer rule and shoe size, built at first use and kept.
const CStrategyCoach::TermTable& CStrategyCoach::TermsFor(const CTableRules& rules) {
    const DealerRule rule = RuleOf(rules);
    const int32_t decks = rules.decks;
    static std::array<std::unique_ptr<TermTable>, 2 * (CTableRules::MAX_DECKS + 1)> tables;
    auto& slot = tables[static_cast<size_t>((rule.hitsSoft17 ? CTableRules::MAX_DECKS + 1 : 0) + decks)];
    if (slot)
        return *slot;
    auto built = std::make_unique<TermTable>();
    for (int32_t up = 0; up < RANKS; ++up) {
        std::map<uint64_t, std::pair<double, int32_t>> sets;
        std::array<int32_t, RANKS> drawn{};
        Enumerate(rule, up, drawn, 0, Value(up), up == ACE, sets);
        std::vector<DealerNode> nodes(1, DealerNode{0, 0, FACTOR_ONE, 0});
        std::map<uint64_t, uint32_t> nodeOf; // a hand's ranks from the tens down to one rank: its node
        for (const auto& [packed, e] : sets) {
            if (e.second == BUST)
                continue;
            uint32_t at = 0;
            int32_t size = 0;
            for (int32_t r = RANKS - 1; r >= 0; --r) {
                const auto m = static_cast<int32_t>((packed >> (5 * r)) & 31u);
                if (m == 0)
                    continue;
                if (m > MAX_MULT)
                    throw std::logic_error("dealer hand table: a hand does not fit");
                size += m;
                const uint64_t prefix = packed & ~((uint64_t{1} << (5 * r)) - 1);
                const auto [it, added] = nodeOf.emplace(prefix, static_cast<uint32_t>(nodes.size()));
                if (added)
                    nodes.push_back(DealerNode{0, at, static_cast<uint16_t>(r * FACTOR_STRIDE + m), 0});
                at = it->second;
            }
            // No dealer hand that stops at 17 or more holds more than twelve cards.
            if (size > MAX_DRAWS)
                throw std::logic_error("dealer hand table: a hand does not fit");
            nodes[at].orders = e.first;
            nodes[at].slot = static_cast<uint16_t>(e.second * (MAX_DRAWS + 1) + size);
        }
        DealerTree& tree = built->byUp[static_cast<size_t>(up)];
        tree.steps.resize(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            tree.steps[i] = DealerStep{nodes[i].parent, nodes[i].factor};
        for (int32_t o = 0; o <= BUST; ++o) {
            tree.firstHand[static_cast<size_t>(o)] = static_cast<uint32_t>(tree.hands.size());
            for (size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].orders > 0 && nodes[i].slot / (MAX_DRAWS + 1) == o)
                    tree.hands.push_back(DealerHand{nodes[i].orders, static_cast<uint32_t>(i),
                                                    nodes[i].slot % (MAX_DRAWS + 1u)});
        }
    }
    slot = std::move(built);
    return *slot;
}

void CStrategyCoach::Prepare() {
    TermsFor(CTableRules::ThisTable());
}

void CStrategyCoach::SetChartForThreeCards(bool on) {
    mChartForThreeCards = on;
    ClearCache();
}

void CStrategyCoach::SetTotalDependent(bool on) {
    mTotalDependent = on;
    mTotals = {};
    ClearCache();
}

void CStrategyCoach::SetReSplitsFromOwnShoe(bool on) {
    mReSplitsFromOwnShoe = on;
    ClearCache();
}

size_t CStrategyCoach::KeyHash::operator()(const Key& k) const {
    uint64_t x = k.shoe ^ (static_cast<uint64_t>(k.state) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 32;
    return static_cast<size_t>(x);
}

const char* CStrategyCoach::ActionName(int32_t action) {
    switch (action) {
    case ACTION_STAND:
        return "stand";
    case ACTION_HIT:
        return "hit";
    case ACTION_DOUBLE:
        return "double";
    case ACTION_SPLIT:
        return "split";
    case ACTION_SURRENDER:
        return "surrender";
    default:
        return "";
    }
}

void CStrategyCoach::ClearCache() {
    mDealerCache.clear();
    mPlayCache.clear();
}

int32_t CStrategyCoach::RankOf(int32_t cardCode) {
    if (cardCode < 0 || cardCode >= CBJCardInfo::CARD_MAX)
        return -1;
    const int32_t offset = cardCode % 13;
    if (offset == 12)
        return ACE;
    return std::min(offset + 1, TEN); // 2..9, then 10, jack, queen, king
}

double CStrategyCoach::DrawChance(const Deck& deck, int32_t up, int32_t rank) const {
    const double d = deck.count[static_cast<size_t>(rank)];
    const double n = deck.total;
    const int32_t x = Excluded(up);
    const double e = x < 0 ? 0.0 : deck.count[static_cast<size_t>(x)];
    if (x < 0 || n - e <= 0 || n <= 1)
        return n > 0 ? d / n : 0.0;
    // The hole card, still in the shoe, is known not to be x: condition the draw on that.
    return d * (n - 1 - e + (rank == x ? 1 : 0)) / ((n - 1) * (n - e));
}

const CStrategyCoach::DealerDist& CStrategyCoach::Dealer(const Deck& deck, int32_t up) {
    const Key key{deck.key, static_cast<uint32_t>(up)};
    if (auto it = mDealerCache.find(key); it != mDealerCache.end())
        return it->second;
    if (mDealerCache.size() >= CACHE_LIMIT)
        mDealerCache.clear();
    if (!mTerms)
        mTerms = &TermsFor(mRules);

    // falling[r * FACTOR_STRIDE + j] = d (d - 1) .. (d - j + 1) for the shoe's d cards of rank r.
    std::array<double, FACTOR_ONE + 1> falling{};
    for (int32_t r = 0; r < RANKS; ++r) {
        double* f = falling.data() + r * FACTOR_STRIDE;
        f[0] = 1;
        for (int32_t j = 1; j <= MAX_MULT; ++j)
            f[j] = f[j - 1] * std::max(0, deck.count[static_cast<size_t>(r)] - (j - 1));
    }
    falling[FACTOR_ONE] = 1;
    const double* f = falling.data();
    const DealerTree& tree = mTerms->byUp[static_cast<size_t>(up)];
    if (mProduct.size() < tree.steps.size())
        mProduct.resize(tree.steps.size());
    double* product = mProduct.data();
    product[0] = 1;
    for (size_t i = 1; i < tree.steps.size(); ++i)
        product[i] = product[tree.steps[i].parent] * f[tree.steps[i].factor];
    // 1 / (n (n - 1) .. (n - k + 1)): the chance of one order of k cards is the hand's product times it.
    const double n = deck.total;
    std::array<double, MAX_DRAWS + 1> perOrder{};
    perOrder[0] = 1;
    for (int32_t k = 1; k <= MAX_DRAWS; ++k)
        perOrder[static_cast<size_t>(k)] = perOrder[static_cast<size_t>(k - 1)] / std::max(1.0, n - (k - 1));
    DealerDist dist{};
    const int32_t x = Excluded(up);
    const double notExcluded = x < 0 ? n : n - deck.count[static_cast<size_t>(x)];
    double standing = 0;
    for (int32_t o = 0; o < BUST; ++o) {
        // Four sums side by side: one would wait for each addition before the next.
        const DealerHand* h = tree.hands.data();
        auto term = [&](uint32_t t) { return h[t].orders * perOrder[h[t].size] * product[h[t].node]; };
        const uint32_t end = tree.firstHand[static_cast<size_t>(o + 1)];
        uint32_t t = tree.firstHand[static_cast<size_t>(o)];
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (; t + 4 <= end; t += 4) {
            s0 += term(t);
            s1 += term(t + 1);
            s2 += term(t + 2);
            s3 += term(t + 3);
        }
        for (; t < end; ++t)
            s0 += term(t);
        const double v = (s0 + s1) + (s2 + s3);
        // Given no blackjack: the hole card is one of the shoe's cards other than x.
        dist[static_cast<size_t>(o)] = notExcluded > 0 ? v * n / notExcluded : 0;
        standing += dist[static_cast<size_t>(o)];
    }
    dist[BUST] = std::max(0.0, 1.0 - standing);
    return mDealerCache.emplace(key, dist).first->second;
}

double CStrategyCoach::Stand(const Deck& deck, int32_t up, int32_t total) {
    const DealerDist& d = Dealer(deck, up);
    double ev = d[BUST];
    for (int32_t o = 0; o < BUST; ++o) {
        const int32_t dealer = 17 + o;
        ev += total > dealer ? d[static_cast<size_t>(o)] : total < dealer ? -d[static_cast<size_t>(o)] : 0.0;
    }
    return ev;
}

// deck: the shoe before the busting card. Valuing the push with the dealer's bust chance for that shoe,
// not for the shoe less the busting card, saves a dealer evaluation per busting card (the one card moves
// the dealer's bust chance by well under a percent of it).
double CStrategyCoach::Bust(const Deck& deck, int32_t up, bool splitHand) {
    if (splitHand && mRules.splitBustPushes)
        return -(1.0 - Dealer(deck, up)[BUST]);
    return -1.0;
}

double CStrategyCoach::Play(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand) {
    splitHand = splitHand && mRules.splitBustPushes; // the only thing a split hand plays differently
    const int32_t best = Best(hard, ace);
    if (best == 21)
        return Stand(deck, up, 21); // the table stands a 21 by itself
    const Key key{deck.key, static_cast<uint32_t>(up) | static_cast<uint32_t>(hard) << 4 |
                                static_cast<uint32_t>(ace) << 9 | static_cast<uint32_t>(splitHand) << 10};
    if (auto it = mPlayCache.find(key); it != mPlayCache.end())
        return it->second;
    double v = 0;
    if (mTotalDependent) {
        const bool stand =
            !(hard <= 11 && !ace) && mTotals[static_cast<size_t>(up)].stand[TotalIndex(hard, ace)] != 0;
        v = stand ? Stand(deck, up, best) : Hit(deck, up, hard, ace, splitHand);
    } else {
        const double stand =
            hard <= 11 && !ace ? -std::numeric_limits<double>::infinity() : Stand(deck, up, best);
        v = std::max(stand, Hit(deck, up, hard, ace, splitHand));
    }
    if (mPlayCache.size() >= CACHE_LIMIT)
        mPlayCache.clear();
    mPlayCache.emplace(key, v);
    return v;
}

double CStrategyCoach::Hit(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand) {
    double ev = 0;
    for (int32_t r = 0; r < RANKS; ++r) {
        if (deck.count[static_cast<size_t>(r)] == 0)
            continue;
        const double p = DrawChance(deck, up, r);
        deck.Remove(r);
        const int32_t h = hard + Value(r);
        if (h > 21) {
            deck.Add(r);
            ev += p * Bust(deck, up, splitHand);
            continue;
        }
        ev += p * (mChartForThreeCards ? PlayByChart(deck, up, h, ace || r == ACE, splitHand)
                                       : Play(deck, up, h, ace || r == ACE, splitHand));
        deck.Add(r);
    }
    return ev;
}

double CStrategyCoach::PlayByChart(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand) {
    const int32_t best = Best(hard, ace);
    const int32_t dealer = Value(up) == 1 ? 11 : Value(up);
    bool stand = best >= 19 || (best == 18 && (!ace || hard + 10 > 21 || dealer <= 8 || dealer == 11));
    if (!ace || hard + 10 > 21) // hard totals
        stand = best >= 17 || (best >= 13 && dealer <= 6) || (best == 12 && dealer >= 4 && dealer <= 6);
    return stand || best == 21 ? Stand(deck, up, best) : Hit(deck, up, hard, ace, splitHand);
}

bool CStrategyCoach::MayDouble(int32_t hard, bool ace, bool splitHand) const {
    if (splitHand && !mRules.doubleAfterSplit)
        return false;
    return mRules.MayDouble(Best(hard, ace));
}

double CStrategyCoach::Double(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand) {
    double ev = 0;
    for (int32_t r = 0; r < RANKS; ++r) {
        if (deck.count[static_cast<size_t>(r)] == 0)
            continue;
        const double p = DrawChance(deck, up, r);
        deck.Remove(r);
        const int32_t h = hard + Value(r);
        if (h > 21) {
            deck.Add(r);
            ev += p * Bust(deck, up, splitHand);
            continue;
        }
        ev += p * Stand(deck, up, Best(h, ace || r == ACE));
        deck.Add(r);
    }
    return 2 * ev;
}

double CStrategyCoach::SplitHand(Deck& deck, int32_t up, int32_t pairRank, int32_t second) {
    const int32_t hard = Value(pairRank) + Value(second);
    const bool ace = pairRank == ACE || second == ACE;
    if (Best(hard, ace) == 21)
        return mRules.splitBlackJack ? mRules.BlackJackPays() : Stand(deck, up, 21);
    if (pairRank == ACE && !mRules.splitAcesDrawOn)
        return Stand(deck, up, Best(hard, ace));
    double v = Play(deck, up, hard, ace, true);
    if (pairRank != ACE && MayDouble(hard, ace, true)) {
        if (!mTotalDependent)
            v = std::max(v, Double(deck, up, hard, ace, true));
        else if (mTotals[static_cast<size_t>(up)].doubles[TotalIndex(hard, ace)] != 0)
            v = Double(deck, up, hard, ace, true);
    }
    return v;
}

double CStrategyCoach::Split(Deck& deck, int32_t up, int32_t pairRank, int32_t hands) {
    // Aces are never split again; other pairs up to the rules' number of hands.
    const int32_t maxHands = pairRank == ACE ? hands : std::max(hands, mRules.MaxHands());
    // With j more pair cards gone to hands split again: other[j] sums chance times value of a second card
    // that is not the pair card, pairChance[j] and keep[j] are the pair card's chance and its value when
    // the hand keeps it.
    std::array<double, 4> other{};
    std::array<double, 4> pairChance{};
    std::array<double, 4> keep{};
    int32_t maxMore = 0;
    std::array<double, RANKS> firstValue{};
    for (int32_t j = 0; j < 3; ++j) { // four hands at most: two more after the first split
        for (int32_t r = 0; r < RANKS; ++r) {
            if (deck.count[static_cast<size_t>(r)] == 0)
                continue;
            const double p = DrawChance(deck, up, r);
            double v = firstValue[static_cast<size_t>(r)];
            if (j == 0 || mReSplitsFromOwnShoe) {
                deck.Remove(r);
                v = SplitHand(deck, up, pairRank, r);
                deck.Add(r);
                firstValue[static_cast<size_t>(r)] = v;
            }
            if (r == pairRank) {
                pairChance[static_cast<size_t>(j)] = p;
                keep[static_cast<size_t>(j)] = v;
            } else {
                other[static_cast<size_t>(j)] += p * v;
            }
        }
        if (hands + j >= maxHands || deck.count[static_cast<size_t>(pairRank)] == 0)
            break;
        deck.Remove(pairRank);
        maxMore = j + 1;
    }
    for (int32_t j = 0; j < maxMore; ++j)
        deck.Add(pairRank);
    // value[j][w]: what w hands still waiting for their second card bring, j hands having been split
    // again so far (so at most 2 + j wait). A pair card either stays (the hand keeps it) or, while hands
    // may still be split, starts one more hand, whichever is worth more.
    std::array<std::array<double, 6>, 4> value{};
    for (int32_t j = maxMore; j >= 0; --j) {
        const auto i = static_cast<size_t>(j);
        for (size_t w = 1; w <= static_cast<size_t>(2 + j); ++w) {
            const double rest = value[i][w - 1];
            double onPair = keep[i] + rest;
            if (j < maxMore)
                onPair = std::max(onPair, value[i + 1][w + 1]);
            value[i][w] = other[i] + (1 - pairChance[i]) * rest + pairChance[i] * onPair;
        }
    }
    return value[0][2];
}

void CStrategyCoach::Evaluate(Deck& deck, int32_t up, const std::vector<int32_t>& handRanks, bool splitHand,
                              int32_t handCount, Advice& out) {
    int32_t hard = 0;
    bool ace = false;
    for (int32_t r : handRanks) {
        hard += Value(r);
        ace = ace || r == ACE;
    }
    const int32_t best = Best(hard, ace);
    const bool two = handRanks.size() == 2;
    if (mTotalDependent && !mTotals[static_cast<size_t>(up)].decided)
        DecideTotals(up);
    out = Advice{};
    out.legal[ACTION_STAND] = true;
    if (best == 21) {
        // Nothing to decide: a blackjack, or a 21 the table stands by itself.
        const bool blackjack = two && (!splitHand || mRules.splitBlackJack);
        out.ev[ACTION_STAND] = blackjack ? mRules.BlackJackPays() : Stand(deck, up, 21);
        out.best = ACTION_STAND;
        return;
    }
    out.ev[ACTION_STAND] = Stand(deck, up, best);
    // Split aces never double: where they take one card each, their second card ends the hand.
    const bool splitAces = splitHand && handRanks[0] == ACE;
    if (splitAces && handRanks.size() >= 2 && !mRules.splitAcesDrawOn) {
        out.best = ACTION_STAND;
        return;
    }
    out.legal[ACTION_HIT] = true;
    out.ev[ACTION_HIT] = Hit(deck, up, hard, ace, splitHand);
    if (two && !splitAces && MayDouble(hard, ace, splitHand)) {
        out.legal[ACTION_DOUBLE] = true;
        out.ev[ACTION_DOUBLE] = Double(deck, up, hard, ace, splitHand);
    }
    const int32_t hands = splitHand ? std::max(handCount, 2) : 1;
    if (two && handRanks[0] == handRanks[1] && hands < mRules.MaxHands() && !splitAces) {
        out.legal[ACTION_SPLIT] = true;
        out.ev[ACTION_SPLIT] = Split(deck, up, handRanks[0], hands + 1);
    }
    if (two && !splitHand && mRules.lateSurrender) {
        out.legal[ACTION_SURRENDER] = true;
        out.ev[ACTION_SURRENDER] = -0.5;
    }
    if (mTotalDependent) {
        out.best = ByTotal(up, hard, ace, out);
        return;
    }
    for (int32_t a = 0; a < ACTION_COUNT; ++a)
        if (out.legal[static_cast<size_t>(a)] &&
            (out.best < 0 || out.ev[static_cast<size_t>(a)] > out.ev[static_cast<size_t>(out.best)]))
            out.best = a;
}

int32_t CStrategyCoach::ByTotal(int32_t up, int32_t hard, bool ace, const Advice& a) const {
    const TotalChoices& t = mTotals[static_cast<size_t>(up)];
    const size_t i = TotalIndex(hard, ace);
    int32_t best = hard <= 11 && !ace ? ACTION_HIT : t.stand[i] != 0 ? ACTION_STAND : ACTION_HIT;
    if (a.legal[ACTION_DOUBLE] && t.doubles[i] != 0)
        best = ACTION_DOUBLE;
    if (a.legal[ACTION_SURRENDER] && t.surrender[i] != 0)
        best = ACTION_SURRENDER;
    if (a.legal[ACTION_SPLIT] && a.ev[ACTION_SPLIT] > a.ev[static_cast<size_t>(best)])
        best = ACTION_SPLIT;
    return best;
}

void CStrategyCoach::DecideTotals(int32_t up) {
    TotalChoices& t = mTotals[static_cast<size_t>(up)];
    t = TotalChoices{};
    t.decided = true;
    Deck deck = FullShoe();
    deck.Remove(up);
    // Every hand of two or more cards up to a hard 21, as counts by rank, with the chance that the first
    // cards dealt are exactly those.
    struct Hand {
        std::array<int32_t, RANKS> count{};
        int32_t cards = 0;
        int32_t hard = 0;
        bool ace = false;
        double chance = 0;
    };
    std::vector<Hand> hands;
    Hand h;
    auto collect = [&](auto& self, int32_t rank, double ways) -> void {
        if (rank == RANKS) {
            if (h.cards >= 2) {
                double all = 1; // deck.total choose h.cards
                for (int32_t k = 0; k < h.cards; ++k)
                    all = all * (deck.total - k) / (k + 1);
                h.chance = ways / all;
                hands.push_back(h);
            }
            return;
        }
        const int32_t have = deck.count[static_cast<size_t>(rank)];
        double w = ways;
        for (int32_t m = 0; m <= have && h.hard + m * Value(rank) <= 21; ++m) {
            h.count[static_cast<size_t>(rank)] = m;
            const Hand before = h;
            h.cards += m;
            h.hard += m * Value(rank);
            h.ace = h.ace || (rank == ACE && m > 0);
            self(self, rank + 1, w);
            h = before;
            w = w * (have - m) / (m + 1); // have choose m + 1
        }
        h.count[static_cast<size_t>(rank)] = 0;
    };
    collect(collect, 0, 1.0);
    auto sum = [&](bool soft, int32_t total, bool twoOnly, auto&& value) {
        double s = 0;
        for (const Hand& hand : hands) {
            if (TotalIndex(hand.hard, hand.ace) != static_cast<size_t>((soft ? 32 : 0) + total) ||
                (twoOnly && hand.cards != 2))
                continue;
            for (int32_t r = 0; r < RANKS; ++r)
                for (int32_t m = 0; m < hand.count[static_cast<size_t>(r)]; ++m)
                    deck.Remove(r);
            s += hand.chance * value(hand);
            for (int32_t r = 0; r < RANKS; ++r)
                for (int32_t m = 0; m < hand.count[static_cast<size_t>(r)]; ++m)
                    deck.Add(r);
        }
        return s;
    };
    // Hit or stand: the hard totals first (a hit leads to a higher hard total), then the soft ones (a hit
    // leads to a higher soft total or to any hard one).
    for (const bool soft : {false, true})
        for (int32_t total = 20; total >= 12; --total) {
            const double gain = sum(soft, total, false, [&](const Hand& hand) {
                return Stand(deck, up, total) - Hit(deck, up, hand.hard, hand.ace, false);
            });
            t.stand[static_cast<size_t>((soft ? 32 : 0) + total)] = gain >= 0 ? 1 : 0;
        }
    // Double, then surrender, on the first two cards.
    for (const bool soft : {false, true})
        for (int32_t total = soft ? 12 : 4; total <= 20; ++total) {
            const auto i = static_cast<size_t>((soft ? 32 : 0) + total);
            if (mRules.MayDouble(total)) {
                const double gain = sum(soft, total, true, [&](const Hand& hand) {
                    return Double(deck, up, hand.hard, hand.ace, false) -
                           Play(deck, up, hand.hard, hand.ace, false);
                });
                t.doubles[i] = gain > 0 ? 1 : 0;
            }
            if (mRules.lateSurrender) {
                const double gain = sum(soft, total, true, [&](const Hand& hand) {
                    const double play = mRules.MayDouble(total) && t.doubles[i] != 0
                                            ? Double(deck, up, hand.hard, hand.ace, false)
                                            : Play(deck, up, hand.hard, hand.ace, false);
                    return -0.5 - play;
                });
                t.surrender[i] = gain > 0 ? 1 : 0;
            }
        }
}

CStrategyCoach::Deck CStrategyCoach::FullShoe() const {
    Deck deck;
    for (int32_t r = 0; r < RANKS; ++r)
        for (int32_t i = 0; i < mFull[static_cast<size_t>(r)]; ++i)
            deck.Add(r);
    return deck;
}

bool CStrategyCoach::DeckOf(const Situation& s, Deck& deck, std::vector<int32_t>& ranks,
                            std::string& error) const {
    deck = FullShoe();
    std::array<int32_t, CBJCardInfo::CARD_MAX> named{};
    auto take = [&](int32_t code) {
        const int32_t r = RankOf(code);
        if (r < 0) {
            error = "not a card: " + std::to_string(code);
            return false;
        }
        if (++named[static_cast<size_t>(code)] > mRules.decks) {
            error = "card " + CBJCardInfo::GetPrintText(code) +
                    (mRules.decks == 1 ? std::string(" named twice")
                                       : " named more than " + std::to_string(mRules.decks) + " times");
            return false;
        }
        deck.Remove(r);
        return true;
    };
    if (s.hand.empty()) {
        error = "the hand has no cards";
        return false;
    }
    ranks.clear();
    for (int32_t c : s.hand) {
        if (!take(c))
            return false;
        ranks.push_back(RankOf(c));
    }
    if (!take(s.dealerUp))
        return false;
    for (int32_t c : s.seen)
        if (!take(c))
            return false;
    int32_t hard = 0;
    for (int32_t r : ranks)
        hard += Value(r);
    if (hard > 21) {
        error = "the hand is bust";
        return false;
    }
    if (deck.total < 1 || (ranks.size() < 2 && !s.splitHand)) {
        error = ranks.size() < 2 ? "the hand needs two cards" : "no cards left in the shoe";
        return false;
    }
    return true;
}

bool CStrategyCoach::Advise(const Situation& s, Advice& out, std::string& error) {
    Deck deck;
    std::vector<int32_t> ranks;
    if (!DeckOf(s, deck, ranks, error))
        return false;
    Evaluate(deck, RankOf(s.dealerUp), ranks, s.splitHand, s.handCount, out);
    return true;
}

bool CStrategyCoach::InsuranceValue(const Situation& s, double& insure, std::string& error) const {
    Deck deck;
    std::vector<int32_t> ranks;
    if (!DeckOf(s, deck, ranks, error))
        return false;
    if (RankOf(s.dealerUp) != ACE) {
        error = "insurance is offered only under an ace";
        return false;
    }
    const double ten = static_cast<double>(deck.count[TEN]) / deck.total;
    insure = 1.5 * ten - 0.5;
    return true;
}

double CStrategyCoach::ExpectedReturn() {
    Deck deck = FullShoe();
    double ret = 0;
    // Dealing order: player, dealer up, player, hole.
    for (int32_t p1 = 0; p1 < RANKS; ++p1) {
        const double a = static_cast<double>(deck.count[static_cast<size_t>(p1)]) / deck.total;
        deck.Remove(p1);
        for (int32_t up = 0; up < RANKS; ++up) {
            const double b = static_cast<double>(deck.count[static_cast<size_t>(up)]) / deck.total;
            deck.Remove(up);
            for (int32_t p2 = 0; p2 < RANKS; ++p2) {
                if (deck.count[static_cast<size_t>(p2)] == 0)
                    continue;
                const double c = static_cast<double>(deck.count[static_cast<size_t>(p2)]) / deck.total;
                deck.Remove(p2);
                const int32_t x = Excluded(up);
                const double dealerBlackJack =
                    x < 0 ? 0.0 : static_cast<double>(deck.count[static_cast<size_t>(x)]) / deck.total;
                const bool playerBlackJack = (p1 == ACE && p2 == TEN) || (p1 == TEN && p2 == ACE);
                double v = 0;
                if (playerBlackJack) {
                    v = (1 - dealerBlackJack) * mRules.BlackJackPays();
                } else {
                    Advice advice;
                    Evaluate(deck, up, {p1, p2}, false, 1, advice);
                    v = -dealerBlackJack +
                        (1 - dealerBlackJack) * advice.ev[static_cast<size_t>(advice.best)];
                }
                ret += a * b * c * v;
                deck.Add(p2);
            }
            deck.Add(up);
        }
        deck.Add(p1);
    }
    return ret;
}

} // namespace BLACK_JACK
