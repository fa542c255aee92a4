#include "BLACK_JACK/CTableRules.h"

#include <array>
#include <cctype>

namespace BLACK_JACK {

namespace {
// One key of the text form and its values, in the order Get and Set number them.
struct Key {
    const char* name;
    std::array<const char*, 4> values;
    int32_t count;
};
constexpr std::array<Key, CTableRules::KEY_COUNT> KEYS = {{
    {"decks", {"1", "2", "6", "8"}, 4},
    {"dealer", {"s17", "h17"}, 2},
    {"double", {"any", "9-11", "10-11", "table"}, 4},
    {"das", {"yes", "no"}, 2},
    {"surrender", {"none", "late"}, 2},
    {"splits", {"0", "1", "2", "3"}, 4},
    {"blackjack", {"3:2", "6:5"}, 2},
    {"split-aces", {"one", "draw"}, 2},
    {"split-21", {"21", "blackjack"}, 2},
    {"split-bust", {"loses", "push"}, 2},
}};
// The keys past this one are the split rules, printed only where they differ from the common game.
constexpr size_t COMMON_KEYS = CTableRules::COMMON_KEY_COUNT;
constexpr std::array<int32_t, 4> DECKS = {1, 2, 6, 8};

int32_t Get(const CTableRules& r, size_t key) {
    switch (key) {
    case 0:
        for (size_t i = 0; i < DECKS.size(); ++i)
            if (DECKS[i] == r.decks)
                return static_cast<int32_t>(i);
        return -1;
    case 1:
        return r.dealerHitsSoft17 ? 1 : 0;
    case 2:
        return static_cast<int32_t>(r.doubleOn);
    case 3:
        return r.doubleAfterSplit ? 0 : 1;
    case 4:
        return r.lateSurrender ? 1 : 0;
    case 5:
        return r.maxSplits;
    case 6:
        return static_cast<int32_t>(r.blackjack);
    case 7:
        return r.splitAcesDrawOn ? 1 : 0;
    case 8:
        return r.splitBlackJack ? 1 : 0;
    default:
        return r.splitBustPushes ? 1 : 0;
    }
}

void Set(CTableRules& r, size_t key, int32_t v) {
    switch (key) {
    case 0:
        r.decks = DECKS[static_cast<size_t>(v)];
        break;
    case 1:
        r.dealerHitsSoft17 = v == 1;
        break;
    case 2:
        r.doubleOn = static_cast<CTableRules::Double>(v);
        break;
    case 3:
        r.doubleAfterSplit = v == 0;
        break;
    case 4:
        r.lateSurrender = v == 1;
        break;
    case 5:
        r.maxSplits = v;
        break;
    case 6:
        r.blackjack = static_cast<CTableRules::Payout>(v);
        break;
    case 7:
        r.splitAcesDrawOn = v == 1;
        break;
    case 8:
        r.splitBlackJack = v == 1;
        break;
    default:
        r.splitBustPushes = v == 1;
        break;
    }
}

// A word of the input in a message: quoted, and cut so a huge argument does not flood the terminal.
std::string Quoted(std::string_view v) {
    constexpr size_t MAX_SHOWN = 40;
    size_t cut = v.size();
    if (cut > MAX_SHOWN) {
        cut = MAX_SHOWN;
        while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
    }
    std::string s = "\"";
    s.append(v.substr(0, cut));
    s += cut < v.size() ? "...\"" : "\"";
    return s;
}

std::string AllowedValues(const Key& k) {
    std::string s;
    for (int32_t i = 0; i < k.count; ++i) {
        s += i == 0 ? "" : i + 1 == k.count ? " or " : ", ";
        s += k.values[static_cast<size_t>(i)];
    }
    return s;
}
} // namespace

int32_t CTableRules::ValueCount(int32_t key) {
    return key >= 0 && key < KEY_COUNT ? KEYS[static_cast<size_t>(key)].count : 0;
}

int32_t CTableRules::GetValue(int32_t key) const {
    return key >= 0 && key < KEY_COUNT ? Get(*this, static_cast<size_t>(key)) : -1;
}

void CTableRules::SetValue(int32_t key, int32_t value) {
    if (value >= 0 && value < ValueCount(key))
        Set(*this, static_cast<size_t>(key), value);
}

CTableRules CTableRules::ThisTable() {
    CTableRules r;
    r.decks = 1;
    r.doubleOn = Double::TABLE;
    r.doubleAfterSplit = false;
    r.maxSplits = 1;
    r.splitAcesDrawOn = true;
    r.splitBlackJack = true;
    r.splitBustPushes = true;
    return r;
}

bool CTableRules::MayDouble(int32_t total) const {
    switch (doubleOn) {
    case Double::ANY:
        return true;
    case Double::NINE_TO_ELEVEN:
        return total >= 9 && total <= 11;
    case Double::TEN_OR_ELEVEN:
        return total >= 10 && total <= 11;
    default:
        return total <= 11;
    }
}

bool CTableRules::Parse(std::string_view text, CTableRules& out, std::string& error) {
    CTableRules r;
    std::array<bool, KEYS.size()> given{};
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        i = end;
        const size_t eq = word.find('=');
        if (eq == std::string_view::npos) {
            error = Quoted(word) + " is not key=value";
            return false;
        }
        const std::string_view name = word.substr(0, eq);
        const std::string_view value = word.substr(eq + 1);
        size_t key = 0;
        while (key < KEYS.size() && name != KEYS[key].name)
            ++key;
        if (key == KEYS.size()) {
            error = "unknown key " + Quoted(name) + "; the keys are";
            for (size_t k = 0; k < KEYS.size(); ++k)
                error += std::string(k == 0 ? " " : ", ") + KEYS[k].name;
            return false;
        }
        const Key& k = KEYS[key];
        if (given[key]) {
            error = std::string(k.name) + " is given twice";
            return false;
        }
        given[key] = true;
        int32_t v = 0;
        while (v < k.count && value != k.values[static_cast<size_t>(v)])
            ++v;
        if (v == k.count) {
            error = std::string(k.name) + " is " + AllowedValues(k) + ", not " + Quoted(value);
            return false;
        }
        Set(r, key, v);
    }
    out = r;
    return true;
}

std::string CTableRules::ToText() const {
    const CTableRules common;
    std::string s;
    for (size_t key = 0; key < KEYS.size(); ++key) {
        const int32_t v = Get(*this, key);
        if (v < 0 || v >= KEYS[key].count || (key >= COMMON_KEYS && v == Get(common, key)))
            continue; // a deck count outside the list has no text; equal split rules go without saying
        s += s.empty() ? "" : " ";
        s += KEYS[key].name;
        s += '=';
        s += KEYS[key].values[static_cast<size_t>(v)];
    }
    return s;
}

} // namespace BLACK_JACK
