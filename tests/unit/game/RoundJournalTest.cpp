// The round journal's text form: what the table writes reads back the same, and anything else (another
// version, a shoe that is not its table's decks, stakes that do not fit the bet, unknown actions) is refused,
// so a resumed round only ever replays a journal this table wrote.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "game/table/CRoundJournal.h"

namespace {

CRoundJournal::Record Sample() {
    CRoundJournal::Record r;
    r.shoe.resize(52);
    std::iota(r.shoe.rbegin(), r.shoe.rend(), 0);
    r.bet = 100;
    r.stakes = {100, 100};
    r.actions = {"split", "stand", "hit"};
    r.state = "GS_PLAYER_STEP";
    r.credit = 1000;
    r.commit = std::string(64, 'a');
    r.salt = std::string(32, 'b');
    r.cut = 17;
    return r;
}

TEST(RoundJournal, ReadsBackWhatItWrites) {
    const auto r = Sample();
    const auto back = CRoundJournal::Parse(CRoundJournal::Serialize(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->shoe, r.shoe);
    EXPECT_EQ(back->bet, 100);
    EXPECT_EQ(back->stakes, r.stakes);
    EXPECT_EQ(back->actions, r.actions);
    EXPECT_EQ(back->state, "GS_PLAYER_STEP");
    EXPECT_EQ(back->credit, 1000);
    EXPECT_EQ(back->commit, r.commit);
    EXPECT_EQ(back->salt, r.salt);
    EXPECT_EQ(back->cut, 17);
    // An earlier version's journal, without the credit and the seal, still reads.
    auto old = r;
    old.credit = -1;
    old.commit.clear();
    const auto oldBack = CRoundJournal::Parse(CRoundJournal::Serialize(old));
    ASSERT_TRUE(oldBack);
    EXPECT_EQ(oldBack->credit, -1);
    EXPECT_TRUE(oldBack->commit.empty());
    EXPECT_EQ(oldBack->rules, BLACK_JACK::CTableRules::ThisTable())
        << "a journal without rules is this table";
}

// Four hands at a six-deck table with late surrender: three splits, a double after a split, each stake.
CRoundJournal::Record FourHands() {
    CRoundJournal::Record r = Sample();
    std::string error;
    EXPECT_TRUE(BLACK_JACK::CTableRules::Parse("decks=6 surrender=late splits=3", r.rules, error)) << error;
    r.shoe.clear();
    for (int deck = 0; deck < 6; ++deck)
        for (int code = 51; code >= 0; --code)
            r.shoe.push_back(code);
    r.stakes = {100, 100, 100, 100, 100};
    r.actions = {"split", "split", "split", "stand", "stand", "double", "stand"};
    return r;
}

TEST(RoundJournal, FourHandsAtAnotherTableReadBack) {
    const auto r = FourHands();
    const std::string text = CRoundJournal::Serialize(r);
    EXPECT_NE(text.find("\"rules\":\"decks=6"), std::string::npos) << text;
    const auto back = CRoundJournal::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rules, r.rules);
    EXPECT_EQ(back->shoe, r.shoe);
    EXPECT_EQ(back->stakes, r.stakes);
    EXPECT_EQ(back->actions, r.actions);
    auto surrendered = Sample();
    surrendered.rules = r.rules;
    surrendered.shoe = r.shoe;
    surrendered.stakes = {100};
    surrendered.actions = {"surrender"};
    const auto gaveUp = CRoundJournal::Parse(CRoundJournal::Serialize(surrendered));
    ASSERT_TRUE(gaveUp);
    EXPECT_EQ(gaveUp->actions, surrendered.actions);
}

TEST(RoundJournal, RefusesAShoeThatIsNotItsTablesDecks) {
    const std::string six = CRoundJournal::Serialize(FourHands());
    auto with = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string cases[] = {
        with(six, "decks=6", "decks=2"),                         // 312 cards for two decks
        with(six, "[51,50,", "[50,50,"),                         // one card seven times, another five
        with(six, "[51,50,", "[50,"),                            // 311 cards
        with(six, "\"rules\":\"decks=6", "\"rules\":\"decks=7"), // no such table
        CRoundJournal::Serialize([] {
            auto r = FourHands();
            r.rules = BLACK_JACK::CTableRules::ThisTable(); // six decks' shoe, no rules: this one-deck table
            return r;
        }()),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 120));
        EXPECT_FALSE(CRoundJournal::Parse(text));
    }
}

TEST(RoundJournal, RefusesWhatThisTableDidNotWrite) {
    const std::string good = CRoundJournal::Serialize(Sample());
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string cases[] = {
        "",
        "{",
        "[]",
        good.substr(0, good.size() / 2),
        with("\"v\":1", "\"v\":2"),
        with("[51,50,", "[51,51,"),       // a card twice
        with("[51,50,", "[52,50,"),       // not a card
        with("[51,50,", "[50,"),          // 51 cards
        with("\"bet\":100", "\"bet\":0"), // no bet
        with("\"stakes\":[100,100]", "\"stakes\":[]"),
        with("\"stakes\":[100,100]", "\"stakes\":[50,100]"),  // the first stake is the bet
        with("\"stakes\":[100,100]", "\"stakes\":[100,500]"), // no stake is more than the bet
        with("\"stand\"", "\"fold\""),
        with("\"actions\":[", "\"actions\":7,\"x\":["),
        with("\"credit\":1000", "\"credit\":150"), // stakes of 200 taken from a credit of 150
        with("\"credit\":1000", "\"credit\":-5"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CRoundJournal::Parse(text));
    }
}

} // namespace
