#pragma once
// The fairness proof of a round. When betting begins the round's deck is already shuffled; the game
// commits to it by showing a fingerprint of
//     commit = SHA-256(salt || "<52 card names separated by single spaces>")
// with a fresh random 16-byte salt, before any chip is bet. The player's cut (1..51) then picks where
// dealing starts: order[cut], order[cut + 1], ..., wrapping to the start. After the round the salt, the
// order and the cut are revealed in one line of text,
//     v1 <commit hex> <salt hex> <cut> <52 card names> | <the cards dealt, in dealing order>
// and anyone can recompute the hash and check that the dealt cards are the order read from the cut.
// Another table than this game's own (CTableRules) writes a v2 record: its rules' words joined by commas
// after the cut, and its whole shoe (1, 2, 6 or 8 decks, each card once a deck) as the order,
//     v2 <commit hex> <salt hex> <cut> decks=6,dealer=s17,... <the shoe's card names> | <the cards dealt>
// with the commitment over the shoe's names as above. The cut is 1..51 at every table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BLACK_JACK {

class CFairnessProof {
public:
    using Salt = std::array<uint8_t, 16>;
    static constexpr int32_t CUT_MIN = 1;
    static constexpr int32_t CUT_MAX = 51;
    static constexpr size_t MIN_DEALT = 4;

    struct Record {
        std::string commit; // 64 lower-case hex digits
        Salt salt{};
        int32_t cut = 0;
        std::vector<int32_t> order; // the committed order, 52 codes a deck
        std::vector<int32_t> dealt; // the cards dealt, in dealing order
        std::string rules;          // the table's rules (CTableRules::ToText); empty: this game's table
    };

    // A fresh salt from the system's cryptographic random source; false when it cannot give one.
    static bool NewSalt(Salt& salt);
    // Lower-case hex of SHA-256(salt || the order's names joined by single spaces).
    static std::string Commit(const Salt& salt, const std::vector<int32_t>& order);
    // The short form shown on the table: the commitment's first 12 hex digits in groups of four.
    static std::string Fingerprint(const std::string& commit);
    // A cut from the random source's generator (CUT_MIN..CUT_MAX): the one the player's Cut takes, and
    // the one taken when the player did not choose.
    static int32_t RandomCut();
    // The dealing order of a committed order cut at cut.
    static std::vector<int32_t> Rotate(const std::vector<int32_t>& order, int32_t cut);

    // The salt as 32 lower-case hex digits, and back (false for anything else).
    static std::string SaltHex(const Salt& salt);
    static bool ParseSalt(std::string_view hex, Salt& out);

    static std::string Format(const Record& record);
    // False with a reason for a line that is not a well-formed v1 record.
    static bool Parse(std::string_view line, Record& out, std::string& reason);
    // Both checks: the hash matches the revealed salt and order, and every dealt card is the order read
    // from the cut. False with the reason otherwise (a malformed line included, and one that deals fewer
    // cards than a round's opening four: it would prove nothing).
    static bool Verify(std::string_view line, std::string& reason);
};

} // namespace BLACK_JACK
