/*
 * Commits to a shuffled order by hashing it with a salt, writes a finished round as one line of
 * text and checks such a line again. Format and Parse are the two ends of one line format and must
 * change together. Verify parses the line first, then recomputes Commit from the parsed salt and
 * order, and last compares the dealt cards with Rotate's result. Commit hashes the names
 * CCardNames prints, so changing a print name makes records written before it fail.
 */
#include "BLACK_JACK/CFairnessProof.h"

#include "BLACK_JACK/CBJCardInfo.h"
#include "BLACK_JACK/CCardNames.h"
#include "BLACK_JACK/CTableRules.h"

#include "G_UTIL/CEntropy.h"
#include "G_UTIL/CSha256.h"
#include "frame/CRandomUtil.h"

#include <algorithm>

namespace BLACK_JACK {

namespace {
constexpr char HEX[] = "0123456789abcdef";

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High half first: the byte 63 becomes "3f", the digit order ParseSalt reads back.
        s += HEX[bytes[i] >> 4];
        s += HEX[bytes[i] & 15];
    }
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1; // upper case is not the record's form
}

// The next space-separated field of line from pos; empty at the end.
std::string_view Field(std::string_view line, size_t& pos) {
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    const size_t start = pos;
    while (pos < line.size() && line[pos] != ' ')
        ++pos;
    return line.substr(start, pos - start);
}
} // namespace

bool CFairnessProof::NewSalt(Salt& salt) {
    return G_UTIL::CEntropy::Fill(salt);
}

std::string CFairnessProof::Commit(const Salt& salt, const std::vector<int32_t>& order) {
    const std::string names = CCardNames::Join(order);
    std::vector<uint8_t> message(salt.begin(), salt.end());
    // The names follow the salt's 16 raw bytes directly, with no separator; hashing the salt's hex
    // text would give another commitment.
    message.insert(message.end(), names.begin(), names.end());
    return G_UTIL::CSha256::Hex(G_UTIL::CSha256::Hash(message));
}

std::string CFairnessProof::Fingerprint(const std::string& commit) {
    std::string s;
    for (size_t i = 0; i < 12 && i < commit.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            s += ' ';
        s += commit[i];
    }
    return s;
}

int32_t CFairnessProof::RandomCut() {
    CRandomUtil::InitRandom();
    return CRandomUtil::GetValue(CUT_MIN, CUT_MAX + 1);
}

std::vector<int32_t> CFairnessProof::Rotate(const std::vector<int32_t>& order, int32_t cut) {
    std::vector<int32_t> out;
    const size_t n = order.size();
    // An empty order would make the modulo below divide by zero.
    if (n == 0)
        return out;
    out.reserve(n);
    // With 52 cards and a cut of 50 this reads positions 50, 51, 0, 1 and so on up to 49.
    for (size_t i = 0; i < n; ++i)
        out.push_back(order[(static_cast<size_t>(cut) + i) % n]);
    return out;
}

std::string CFairnessProof::SaltHex(const Salt& salt) {
    return Hex(salt.data(), salt.size());
}

bool CFairnessProof::ParseSalt(std::string_view salt, Salt& out) {
    // Checked before anything is written, so a refused salt leaves out unchanged and HexDigit
    // cannot return -1 in the loop below.
    if (salt.size() != 32 || salt.find_first_not_of(HEX) != std::string_view::npos)
        return false;
    for (size_t i = 0; i < 16; ++i)
        out[i] = static_cast<uint8_t>(HexDigit(salt[2 * i]) << 4 | HexDigit(salt[2 * i + 1]));
    return true;
}

std::string CFairnessProof::Format(const Record& r) {
    std::string rules = r.rules;
    // Fields are split at spaces, so the rules' words are joined by commas to stay one field;
    // Parse turns them back.
    std::replace(rules.begin(), rules.end(), ' ', ',');
    std::string s = (rules.empty() ? "v1 " : "v2 ") + r.commit + " " + SaltHex(r.salt) + " " +
                    std::to_string(r.cut) + " " + (rules.empty() ? "" : rules + " ") +
                    CCardNames::Join(r.order) + " |";
    if (!r.dealt.empty())
        s += " " + CCardNames::Join(r.dealt);
    return s;
}

bool CFairnessProof::Parse(std::string_view line, Record& out, std::string& reason) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    size_t pos = 0;
    const std::string_view version = Field(line, pos);
    if (version != "v1" && version != "v2") {
        reason = "not a v1 or v2 record (it starts with \"v1 \" or \"v2 \")";
        return false;
    }
    Record r;
    const std::string_view commit = Field(line, pos);
    if (commit.size() != 64 || commit.find_first_not_of(HEX) != std::string_view::npos) {
        reason = "the commitment is not 64 lower-case hex digits";
        return false;
    }
    r.commit = commit;
    if (!ParseSalt(Field(line, pos), r.salt)) {
        reason = "the salt is not 32 lower-case hex digits";
        return false;
    }
    const std::string_view cut = Field(line, pos);
    // At most two digits reach stoi, so it can neither throw nor overflow. "07" is refused here,
    // giving each cut one spelling, while "0" and "52" pass and fail the range check.
    if (cut.empty() || cut.size() > 2 || cut.find_first_not_of("0123456789") != std::string_view::npos ||
        (cut.size() == 2 && cut[0] == '0')) {
        reason = "the cut is not a number from 1 to 51";
        return false;
    }
    r.cut = std::stoi(std::string(cut));
    if (r.cut < CUT_MIN || r.cut > CUT_MAX) {
        reason = "the cut is not a number from 1 to 51";
        return false;
    }
    // A v1 record names no rules and is held to one deck.
    int32_t decks = 1;
    if (version == "v2") {
        std::string words(Field(line, pos));
        std::replace(words.begin(), words.end(), ',', ' ');
        CTableRules rules;
        std::string error;
        if (words.empty() || !CTableRules::Parse(words, rules, error)) {
            reason = "the table's rules cannot be read: " + error;
            return false;
        }
        r.rules = words;
        decks = rules.decks;
    }
    // The order has no fixed length at this point, so everything up to the bar is taken as its
    // names and counted afterwards.
    const size_t bar = line.find('|', pos);
    if (bar == std::string_view::npos) {
        reason = "no '|' between the order and the dealt cards";
        return false;
    }
    std::string error;
    if (!CCardNames::Parse(line.substr(pos, bar - pos), r.order, error) ||
        !CCardNames::Parse(line.substr(bar + 1), r.dealt, error)) {
        reason = error;
        return false;
    }
    const size_t cards = static_cast<size_t>(decks * CBJCardInfo::CARD_MAX);
    if (r.order.size() != cards) {
        reason = "the order has " + std::to_string(r.order.size()) + " cards, not " + std::to_string(cards);
        return false;
    }
    std::array<int32_t, CBJCardInfo::CARD_MAX> seen{};
    for (int32_t c : r.order) {
        // Together with the size check this proves a complete shoe: with six decks, 312 cards and
        // no card over six times leave each card exactly six times. CodeOf yields only codes below
        // CARD_MAX, so the index stays in range.
        if (++seen[static_cast<size_t>(c)] > decks) {
            reason = "the order names " + CBJCardInfo::GetPrintText(c) +
                     (decks == 1 ? std::string(" twice") : " more than once a deck");
            return false;
        }
    }
    // Verify indexes the rotated order by dealt position and relies on this limit.
    if (r.dealt.size() > r.order.size()) {
        reason = "more cards dealt than the deck holds";
        return false;
    }
    // Assigned only after the last check, so a refused line leaves the caller's record untouched.
    out = std::move(r);
    return true;
}

bool CFairnessProof::Verify(std::string_view line, std::string& reason) {
    Record r;
    if (!Parse(line, r, reason))
        return false;
    if (Commit(r.salt, r.order) != r.commit) {
        reason = "the commitment does not match the salt and the order";
        return false;
    }
    if (r.dealt.size() < MIN_DEALT) {
        reason = r.dealt.empty() ? "no dealt cards: the record proves nothing"
                                 : "fewer dealt cards than a round's opening four";
        return false;
    }
    const std::vector<int32_t> expected = Rotate(r.order, r.cut);
    // Only the cards dealt are compared, as a round seldom uses the whole shoe. With a cut of 10
    // the first must be order[10] and the second order[11]; the message counts positions from 1.
    for (size_t i = 0; i < r.dealt.size(); ++i)
        if (r.dealt[i] != expected[i]) {
            reason = "dealt card " + std::to_string(i + 1) + " is " + CBJCardInfo::GetPrintText(r.dealt[i]) +
                     ", the order read from the cut gives " + CBJCardInfo::GetPrintText(expected[i]);
            return false;
        }
    reason.clear();
    return true;
}

} // namespace BLACK_JACK
