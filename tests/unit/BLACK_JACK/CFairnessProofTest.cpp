#include "BLACK_JACK/CFairnessProof.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/CRandomUtil.h"

#include <numeric>
#include <string>
#include <vector>

namespace {
using BLACK_JACK::CFairnessProof;

std::vector<int32_t> Ascending() {
    std::vector<int32_t> order(52);
    std::iota(order.begin(), order.end(), 0);
    return order;
}
CFairnessProof::Salt CountingSalt() {
    CFairnessProof::Salt salt{};
    std::iota(salt.begin(), salt.end(), uint8_t{0});
    return salt;
}

// The reference value is Python's: hashlib.sha256(bytes(range(16)) + b"S2 S3 ... HK HA").hexdigest().
TEST(FairnessProofTest, CommitmentIsSha256OfTheSaltAndTheNames) {
    EXPECT_EQ(CFairnessProof::Commit(CountingSalt(), Ascending()),
              "6de827a1e33a7ebfa21204b828f04bb0db4d5f27961c514d41a7134e1c4d24e5");
    EXPECT_EQ(CFairnessProof::Fingerprint("6de827a1e33a7ebfa21204b8"), "6de8 27a1 e33a");
}

TEST(FairnessProofTest, SaltsAreFresh) {
    CFairnessProof::Salt a{}, b{};
    ASSERT_TRUE(CFairnessProof::NewSalt(a));
    ASSERT_TRUE(CFairnessProof::NewSalt(b));
    EXPECT_NE(a, b);
}

TEST(FairnessProofTest, CutRotatesTheOrderAndWraps) {
    const auto order = Ascending();
    const auto dealt = CFairnessProof::Rotate(order, 50);
    EXPECT_EQ(dealt[0], 50);
    EXPECT_EQ(dealt[1], 51);
    EXPECT_EQ(dealt[2], 0);
}

// The cut is one draw of the shuffle's generator, in 1..51, never a function of the time.
TEST(FairnessProofTest, TheCutIsADrawOfTheRandomSource) {
    CRandomUtil::Owner owner;
    CRandomUtil::Testing::Seed(5);
    std::vector<CRandomUtil::DrawRecord> draws;
    CRandomUtil::Testing::SetDrawObserver([&](const CRandomUtil::DrawRecord& d) { draws.push_back(d); });
    std::set<int32_t> seen;
    for (int i = 0; i < 400; ++i) {
        const int32_t cut = CFairnessProof::RandomCut();
        ASSERT_GE(cut, CFairnessProof::CUT_MIN);
        ASSERT_LE(cut, CFairnessProof::CUT_MAX);
        seen.insert(cut);
    }
    ASSERT_EQ(draws.size(), 400u);
    EXPECT_EQ(draws[0].min, 1);
    EXPECT_EQ(draws[0].max, 52);
    EXPECT_EQ(seen.size(), 51u) << "every cut is reachable";
}

class FairnessRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        r.salt = CountingSalt();
        r.order = Ascending();
        std::swap(r.order[3], r.order[40]);
        r.commit = CFairnessProof::Commit(r.salt, r.order);
        r.cut = 37;
        const auto rotated = CFairnessProof::Rotate(r.order, r.cut);
        r.dealt.assign(rotated.begin(), rotated.begin() + 20); // past the wrap: 37 + 20 > 52
        line = CFairnessProof::Format(r);
    }
    CFairnessProof::Record r;
    std::string line;
};

TEST_F(FairnessRecordTest, AFaithfulRoundVerifies) {
    EXPECT_EQ(line.substr(0, 3 + 64 + 1), "v1 " + r.commit + " ");
    EXPECT_NE(line.find(" 000102030405060708090a0b0c0d0e0f 37 S2 S3 S4 H3 S6 "), std::string::npos);
    std::string reason = "x";
    EXPECT_TRUE(CFairnessProof::Verify(line, reason)) << reason;
    EXPECT_TRUE(reason.empty());
    CFairnessProof::Record back;
    ASSERT_TRUE(CFairnessProof::Parse(line, back, reason));
    EXPECT_EQ(back.order, r.order);
    EXPECT_EQ(back.dealt, r.dealt);
    EXPECT_EQ(back.cut, 37);
}

TEST_F(FairnessRecordTest, AChangedCardSaltOrCutFails) {
    struct Change {
        std::string from, to, reason;
    };
    const std::string salt = "000102030405060708090a0b0c0d0e0f";
    const Change changes[] = {
        {" S2 S3 S4 H3 ", " S2 S3 S4 H4 ", "twice"},                             // an order card, duplicated
        {" S2 S3 S4 H3 S6 ", " S3 S2 S4 H3 S6 ", "commitment does not match"},   // two order cards swapped
        {salt, "100102030405060708090a0b0c0d0e0f", "commitment does not match"}, // the salt
        {" 37 ", " 38 ", "dealt card 1"},                                        // the cut
    };
    for (const Change& c : changes) {
        std::string bad = line;
        const size_t at = bad.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        bad.replace(at, c.from.size(), c.to);
        std::string reason;
        EXPECT_FALSE(CFairnessProof::Verify(bad, reason)) << c.to;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // A dealt card that is not the next one of the order.
    CFairnessProof::Record changed = r;
    std::swap(changed.dealt[4], changed.dealt[5]);
    std::string reason;
    EXPECT_FALSE(CFairnessProof::Verify(CFairnessProof::Format(changed), reason));
    EXPECT_NE(reason.find("dealt card 5"), std::string::npos) << reason;
}

TEST_F(FairnessRecordTest, MalformedLinesAreRefusedWithAReason) {
    const std::string head = "v1 " + r.commit + " 000102030405060708090a0b0c0d0e0f ";
    const std::string bad[] = {
        "",
        "v2" + line.substr(2),
        "v1 abc 000102030405060708090a0b0c0d0e0f 37 S2 | S2",
        head + "0 S2 | S2",
        head + "52 S2 | S2",
        head + "037 S2 | S2",
        head + "37 S2 S3 | S2",                // 2 cards, not 52
        line.substr(0, line.find('|')) + "S2", // no bar
        line + " ZZ",                          // an unknown name
    };
    // Well formed, but a record whose dealt cards are empty (or fewer than a deal) proves nothing.
    for (size_t dealt : {0u, 3u}) {
        CFairnessProof::Record few = r;
        few.dealt.resize(dealt);
        std::string reason;
        EXPECT_FALSE(CFairnessProof::Verify(CFairnessProof::Format(few), reason)) << dealt;
        EXPECT_NE(reason.find("dealt"), std::string::npos) << reason;
    }
    for (const std::string& b : bad) {
        CFairnessProof::Record out;
        std::string reason;
        EXPECT_FALSE(CFairnessProof::Parse(b, out, reason)) << b;
        EXPECT_FALSE(reason.empty());
    }
}
TEST_F(FairnessRecordTest, AnotherTablesShoeOfSeveralDecksVerifiesAndNamesItsRules) {
    CFairnessProof::Record six = r;
    six.order.clear();
    for (int deck = 0; deck < 6; ++deck)
        six.order.insert(six.order.end(), r.order.begin(), r.order.end());
    std::swap(six.order[0], six.order[300]);
    six.commit = CFairnessProof::Commit(six.salt, six.order);
    six.rules = "decks=6 dealer=h17 surrender=late";
    const auto rotated = CFairnessProof::Rotate(six.order, six.cut);
    six.dealt.assign(rotated.begin(), rotated.begin() + 20);
    const std::string v2 = CFairnessProof::Format(six);
    EXPECT_EQ(v2.substr(0, 3), "v2 ");
    EXPECT_NE(v2.find(" 37 decks=6,dealer=h17,surrender=late S"), std::string::npos) << v2.substr(0, 160);
    std::string reason;
    EXPECT_TRUE(CFairnessProof::Verify(v2, reason)) << reason;
    CFairnessProof::Record back;
    ASSERT_TRUE(CFairnessProof::Parse(v2, back, reason));
    EXPECT_EQ(back.order.size(), 312u);
    EXPECT_EQ(back.rules, six.rules);

    struct Change {
        std::string from, to, reason;
    };
    const Change changes[] = {
        {"decks=6,", "decks=2,", "not 104"},                               // the shoe is not two decks
        {"decks=6,", "decks=5,", "rules cannot be read"},                  // no such table
        {" S2 S3 S4 H3 S6 ", " S2 S2 S4 H3 S6 ", "more than once a deck"}, // a seventh S2
        {"surrender=late", "surrender=none", ""}, // the rules are named, not committed
    };
    for (const Change& c : changes) {
        std::string bad = v2;
        const size_t at = bad.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        bad.replace(at, c.from.size(), c.to);
        EXPECT_EQ(CFairnessProof::Verify(bad, reason), c.reason.empty()) << c.to;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}
} // namespace
