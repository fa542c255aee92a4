#include "BLACK_JACK/CStrategyCoach.h"

#include "BLACK_JACK/CBJCardInfo.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace BLACK_JACK {

namespace {
constexpr int32_t ACE = 0;
constexpr int32_t TEN = 9;
constexpr int32_t OUTCOMES = 6; // dealer 17, 18, 19, 20, 21, bust
constexpr int32_t BUST = 5;
constexpr int32_t MAX_DRAWS = 12; // hole card and draws of one dealer hand
constexpr int32_t MAX_MULT = 16;
// Bit offsets of each rank's count in a deck key: three bits for the aces to nines (at most 4), five for
// the tens (at most 16).
constexpr std::array<int32_t, CStrategyCoach::RANKS> SHIFT = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27};
constexpr std::array<int32_t, CStrategyCoach::RANKS> FULL = {4, 4, 4, 4, 4, 4, 4, 4, 4, 16};
// A full cache is dropped rather than grown for ever: a few rounds' worth is what pays.
constexpr size_t CACHE_LIMIT = 2'000'000;

int32_t Value(int32_t rank) {
    return rank == ACE ? 1 : rank + 1;
}
int32_t Best(int32_t hard, bool ace) {
    return ace && hard + 10 <= 21 ? hard + 10 : hard;
}
// The hole card that would have made a dealer blackjack, ruled out by the peek; -1 for no peek.
int32_t Excluded(int32_t up) {
    return up == ACE ? TEN : up == TEN ? ACE : -1;
}

// One final dealer hand as a multiset of the cards drawn after the up card (hole card first), with the
// number of orders in which the dealer draws exactly it: the chance of any one order depends only on the
// multiset, so a deck's dealer odds are a sum over these.
// Factors are read from a flat table of falling factorials, rank * FACTOR_STRIDE + multiplicity; slot
// FACTOR_ONE holds 1 and pads the unused factor slots, so every term costs the same few multiplications.
constexpr int32_t FACTOR_STRIDE = MAX_MULT + 1;
constexpr int32_t FACTOR_ONE = CStrategyCoach::RANKS * FACTOR_STRIDE;
constexpr int32_t TERM_SLOTS = 6;
struct DealerTerm {
    double orders = 0;
    int32_t slot = 0; // outcome * (MAX_DRAWS + 1) + number of cards drawn
    std::array<uint16_t, TERM_SLOTS> factor{};
};

using TermTable = std::array<std::vector<DealerTerm>, CStrategyCoach::RANKS>;

void Enumerate(int32_t up, std::array<int32_t, CStrategyCoach::RANKS>& drawn, int32_t size, int32_t hard,
               bool ace, std::map<uint64_t, std::pair<double, int32_t>>& out) {
    const int32_t best = Best(hard, ace);
    if (hard > 21 || best >= CBJCardInfo::DEALER_STAND_LIMIT) {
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
        if (d + (r == up ? 1 : 0) >= FULL[static_cast<size_t>(r)])
            continue;
        ++d;
        Enumerate(up, drawn, size + 1, hard + Value(r), ace || r == ACE, out);
        --d;
    }
}

const TermTable& Terms() {
    static const TermTable table = [] {
        TermTable t;
        for (int32_t up = 0; up < CStrategyCoach::RANKS; ++up) {
            std::map<uint64_t, std::pair<double, int32_t>> sets;
            std::array<int32_t, CStrategyCoach::RANKS> drawn{};
            Enumerate(up, drawn, 0, Value(up), up == ACE, sets);
            for (const auto& [packed, e] : sets) {
                DealerTerm term;
                term.orders = e.first;
                term.factor.fill(FACTOR_ONE);
                int32_t pairs = 0;
                int32_t size = 0;
                bool fits = true;
                for (int32_t r = 0; r < CStrategyCoach::RANKS; ++r) {
                    const auto m = static_cast<int32_t>((packed >> (5 * r)) & 31u);
                    if (m == 0)
                        continue;
                    if (pairs == TERM_SLOTS) {
                        fits = false;
                        break;
                    }
                    term.factor[static_cast<size_t>(pairs++)] = static_cast<uint16_t>(r * FACTOR_STRIDE + m);
                    size += m;
                }
                // No dealer hand that stops at 17 or more holds more than six ranks or twelve cards.
                if (!fits || size > MAX_DRAWS)
                    throw std::logic_error("dealer hand table: a hand does not fit");
                term.slot = e.second * (MAX_DRAWS + 1) + size;
                t[static_cast<size_t>(up)].push_back(term);
            }
        }
        return t;
    }();
    return table;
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

CStrategyCoach::CStrategyCoach() : CStrategyCoach(Rules{}) {}

CStrategyCoach::CStrategyCoach(Rules rules) : mRules(rules) {}

void CStrategyCoach::Prepare() {
    Terms();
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
    // The hole card, still in the deck, is known not to be x: condition the draw on that.
    return d * (n - 1 - e + (rank == x ? 1 : 0)) / ((n - 1) * (n - e));
}

const CStrategyCoach::DealerDist& CStrategyCoach::Dealer(const Deck& deck, int32_t up) {
    const uint64_t key = deck.key | static_cast<uint64_t>(up) << 32;
    if (auto it = mDealerCache.find(key); it != mDealerCache.end())
        return it->second;
    if (mDealerCache.size() >= CACHE_LIMIT)
        mDealerCache.clear();

    // falling[r * FACTOR_STRIDE + j] = d (d - 1) .. (d - j + 1) for the deck's d cards of rank r.
    std::array<double, FACTOR_ONE + 1> falling{};
    for (int32_t r = 0; r < RANKS; ++r) {
        double* f = falling.data() + r * FACTOR_STRIDE;
        f[0] = 1;
        for (int32_t j = 1; j <= MAX_MULT; ++j)
            f[j] = f[j - 1] * std::max(0, deck.count[static_cast<size_t>(r)] - (j - 1));
    }
    falling[FACTOR_ONE] = 1;
    std::array<double, OUTCOMES*(MAX_DRAWS + 1)> acc{};
    const double* f = falling.data();
    for (const DealerTerm& t : Terms()[static_cast<size_t>(up)]) {
        const auto& i = t.factor;
        acc[static_cast<size_t>(t.slot)] +=
            t.orders * f[i[0]] * f[i[1]] * f[i[2]] * f[i[3]] * f[i[4]] * f[i[5]];
    }
    DealerDist dist{};
    const int32_t x = Excluded(up);
    const double n = deck.total;
    const double notExcluded = x < 0 ? n : n - deck.count[static_cast<size_t>(x)];
    double sum = 0;
    for (int32_t o = 0; o < OUTCOMES; ++o) {
        double denom = 1;
        double v = 0;
        for (int32_t k = 1; k <= MAX_DRAWS; ++k) {
            denom *= std::max(1.0, n - (k - 1));
            v += acc[static_cast<size_t>(o * (MAX_DRAWS + 1) + k)] / denom;
        }
        // Given no blackjack: the hole card is one of the deck's cards other than x.
        dist[static_cast<size_t>(o)] = notExcluded > 0 ? v * n / notExcluded : 0;
        sum += dist[static_cast<size_t>(o)];
    }
    if (sum > 0)
        for (double& v : dist)
            v /= sum; // only rounding: the terms cover every way the dealer can finish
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

// deck: the deck before the busting card. Valuing the push with the dealer's bust chance for that deck,
// not for the deck less the busting card, saves a dealer evaluation per busting card (the one card moves
// the dealer's bust chance by well under a percent of it).
double CStrategyCoach::Bust(const Deck& deck, int32_t up, bool splitHand) {
    if (splitHand && mRules.bustSplitPushesOnDealerBust)
        return -(1.0 - Dealer(deck, up)[BUST]);
    return -1.0;
}

double CStrategyCoach::Play(Deck& deck, int32_t up, int32_t hard, bool ace, bool splitHand) {
    const int32_t best = Best(hard, ace);
    if (best == 21)
        return Stand(deck, up, 21); // the table stands a 21 by itself
    const uint64_t key = deck.key | static_cast<uint64_t>(up) << 32 | static_cast<uint64_t>(hard) << 36 |
                         static_cast<uint64_t>(ace) << 41 | static_cast<uint64_t>(splitHand) << 42;
    if (auto it = mPlayCache.find(key); it != mPlayCache.end())
        return it->second;
    const double stand =
        hard <= 11 && !ace ? -std::numeric_limits<double>::infinity() : Stand(deck, up, best);
    const double v = std::max(stand, Hit(deck, up, hard, ace, splitHand));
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
        ev += p * (mRules.chartForThreeCards ? PlayByChart(deck, up, h, ace || r == ACE, splitHand)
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
    return mRules.doubleAnyTwo || (hard <= 11 && !ace);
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

double CStrategyCoach::Split(Deck& deck, int32_t up, int32_t pairRank) {
    double ev = 0;
    for (int32_t r = 0; r < RANKS; ++r) {
        if (deck.count[static_cast<size_t>(r)] == 0)
            continue;
        const double p = DrawChance(deck, up, r);
        deck.Remove(r);
        const int32_t hard = Value(pairRank) + Value(r);
        const bool ace = pairRank == ACE || r == ACE;
        if (Best(hard, ace) == 21) {
            ev += p * (mRules.blackjackAfterSplit ? 1.5 : Stand(deck, up, 21));
        } else if (pairRank == ACE && !mRules.hitSplitAces) {
            ev += p * Stand(deck, up, Best(hard, ace));
        } else {
            double v = Play(deck, up, hard, ace, true);
            if (pairRank != ACE && MayDouble(hard, ace, true))
                v = std::max(v, Double(deck, up, hard, ace, true));
            ev += p * v;
        }
        deck.Add(r);
    }
    return 2 * ev;
}

void CStrategyCoach::Evaluate(Deck& deck, int32_t up, const std::vector<int32_t>& handRanks, bool splitHand,
                              Advice& out) {
    int32_t hard = 0;
    bool ace = false;
    for (int32_t r : handRanks) {
        hard += Value(r);
        ace = ace || r == ACE;
    }
    const int32_t best = Best(hard, ace);
    const bool two = handRanks.size() == 2;
    out = Advice{};
    out.legal[ACTION_STAND] = true;
    if (best == 21) {
        // Nothing to decide: a blackjack, or a 21 the table stands by itself.
        const bool blackjack = two && (!splitHand || mRules.blackjackAfterSplit);
        out.ev[ACTION_STAND] = blackjack ? 1.5 : Stand(deck, up, 21);
        out.best = ACTION_STAND;
        return;
    }
    out.ev[ACTION_STAND] = Stand(deck, up, best);
    out.legal[ACTION_HIT] = true;
    out.ev[ACTION_HIT] = Hit(deck, up, hard, ace, splitHand);
    // Split aces never double: where they draw on they hit or stand.
    const bool splitAces = splitHand && handRanks[0] == ACE;
    if (two && !splitAces && MayDouble(hard, ace, splitHand)) {
        out.legal[ACTION_DOUBLE] = true;
        out.ev[ACTION_DOUBLE] = Double(deck, up, hard, ace, splitHand);
    }
    if (!splitHand && two && handRanks[0] == handRanks[1]) {
        out.legal[ACTION_SPLIT] = true;
        out.ev[ACTION_SPLIT] = Split(deck, up, handRanks[0]);
    }
    for (int32_t a = 0; a < ACTION_COUNT; ++a)
        if (out.legal[static_cast<size_t>(a)] &&
            (out.best < 0 || out.ev[static_cast<size_t>(a)] > out.ev[static_cast<size_t>(out.best)]))
            out.best = a;
}

bool CStrategyCoach::DeckOf(const Situation& s, Deck& deck, std::vector<int32_t>& ranks, std::string& error) {
    deck = Deck{};
    for (int32_t r = 0; r < RANKS; ++r)
        for (int32_t i = 0; i < FULL[static_cast<size_t>(r)]; ++i)
            deck.Add(r);
    std::array<bool, CBJCardInfo::CARD_MAX> out52{};
    auto take = [&](int32_t code) {
        const int32_t r = RankOf(code);
        if (r < 0) {
            error = "not a card: " + std::to_string(code);
            return false;
        }
        if (out52[static_cast<size_t>(code)]) {
            error = "card " + CBJCardInfo::GetPrintText(code) + " named twice";
            return false;
        }
        out52[static_cast<size_t>(code)] = true;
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
        error = ranks.size() < 2 ? "the hand needs two cards" : "no cards left in the deck";
        return false;
    }
    return true;
}

bool CStrategyCoach::Advise(const Situation& s, Advice& out, std::string& error) {
    Deck deck;
    std::vector<int32_t> ranks;
    if (!DeckOf(s, deck, ranks, error))
        return false;
    Evaluate(deck, RankOf(s.dealerUp), ranks, s.splitHand, out);
    return true;
}

bool CStrategyCoach::InsuranceValue(const Situation& s, double& insure, std::string& error) {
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
    Deck deck;
    for (int32_t r = 0; r < RANKS; ++r)
        for (int32_t i = 0; i < FULL[static_cast<size_t>(r)]; ++i)
            deck.Add(r);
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
                    v = (1 - dealerBlackJack) * 1.5;
                } else {
                    Advice advice;
                    Evaluate(deck, up, {p1, p2}, false, advice);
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
