// The screen reader's view of the real table, headless: the sentences of whole rounds, the mirror of
// what can be touched (names, dark controls, popups covering the table) and taps through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BLACK_JACK/CBJCardInfo.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/access/CAccessSettings.h"
#include "game/access/CControlMirror.h"
#include "game/access/CHandWords.h"
#include "game/access/CTableAnnouncer.h"
#include "integration/table/TableFixture.h"

namespace {

struct RecordingReader : engine::ScreenReader {
    std::vector<std::vector<engine::AccessibleControl>> published;
    std::vector<std::pair<std::string, bool>> said;
    void PublishControls(const std::vector<engine::AccessibleControl>& controls) override {
        published.push_back(controls);
    }
    void Announce(const std::string& text, bool assertive) override { said.emplace_back(text, assertive); }
};

class ScreenReader : public table_test::TableTest {
protected:
    void SetUp() override {
        auto reader = std::make_unique<RecordingReader>();
        rec = reader.get();
        platform.SetScreenReader(std::move(reader));
        engine::Platform::SetCurrent(&platform);
        TableTest::SetUp();
        mirror = t.root()->Find("GameManager")->GetComponent<CControlMirror>();
        ASSERT_NE(mirror, nullptr);
    }
    void TearDown() override {
        TableTest::TearDown();
        engine::Platform::SetCurrent(nullptr);
    }
    std::vector<std::string> Polite() const {
        std::vector<std::string> out;
        for (const auto& [text, assertive] : rec->said)
            if (!assertive)
                out.push_back(text);
        return out;
    }
    const engine::AccessibleControl* Control(const std::string& name) const {
        const auto& now = mirror->GetPublished();
        auto it = std::find_if(now.begin(), now.end(), [&](const auto& c) { return c.name == name; });
        return it == now.end() ? nullptr : &*it;
    }
    // Frames until the player may act (false when the round went past it).
    bool UntilDecision() {
        t.Step(2); // a tap queued just now lands first
        for (int i = 0; i < 60 * 20; ++i) {
            if (table->GetGameStatus() == CBlackJack::GS_PLAYER_STEP && table->CanHit())
                break;
            t.Step();
        }
        t.Step(CControlMirror::REFRESH_FRAMES + 1);
        return table->CanHit();
    }
    engine::Platform platform;
    RecordingReader* rec = nullptr;
    CControlMirror* mirror = nullptr;
};

// A round played only through the mirror's activations, told in sentences from the deal to the credit.
TEST_F(ScreenReader, ARoundPlayedThroughTheMirrorIsToldInSentences) {
    t.Step(CControlMirror::REFRESH_FRAMES + 1);
    ASSERT_NE(Control("Chip 100"), nullptr);
    ASSERT_NE(Control("Deal"), nullptr);
    EXPECT_TRUE(Control("Deal")->disabled) << "no bet yet: Deal is dark";
    Run("shoe S10 D7 H9 C9 D10");
    rec->Activate("betting/bet1/bet3");
    t.Step(CControlMirror::REFRESH_FRAMES + 1);
    EXPECT_EQ(table->GetTotalBet(), 100);
    EXPECT_FALSE(Control("Deal")->disabled);
    rec->Activate(Control("Deal")->id);
    ASSERT_TRUE(UntilDecision());
    ASSERT_NE(Control("Hit, your total 19"), nullptr);
    rec->Activate(Control("Stand")->id);
    ASSERT_TRUE(UntilIdle());
    t.Step(2);
    const std::vector<std::string> expected = {
        "You have 10 of spades and 9 of hearts: 19. The dealer shows 7 of diamonds.",
        "The dealer turns 9 of clubs: 16, draws 10 of diamonds and busts.",
        "You win 100. Credit 1,100.",
    };
    EXPECT_EQ(Polite(), expected);
    EXPECT_EQ(Credit(), 1100);
}

TEST_F(ScreenReader, EachDrawnCardAndADoubledLossAreTold) {
    Run("shoe S5 D10 H4 C8 D3 C2\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilDecision());
    rec->Activate("gameButton/hit");
    ASSERT_TRUE(UntilDecision());
    EXPECT_NE(Control("Hit, your total 12"), nullptr);
    rec->Activate("gameButton/hit");
    ASSERT_TRUE(UntilDecision());
    rec->Activate("gameButton/stand");
    ASSERT_TRUE(UntilIdle());
    t.Step(2);
    const std::vector<std::string> expected = {
        "You have 5 of spades and 4 of hearts: 9. The dealer shows 10 of diamonds.",
        "You draw 3 of diamonds: 12.",
        "You draw 2 of clubs: 14.",
        "The dealer turns 8 of clubs: 18.",
        "You lose 100. Credit 900.",
    };
    EXPECT_EQ(Polite(), expected);
}

// A split round: each hand's cards are told by its number, and the result names each hand's outcome
// (a two-card 21 of a split hand is a blackjack at this table) before the round's net.
struct SplitCase {
    const char* name;
    const char* shoe;
    std::vector<const char*> taps; // after the split, each once the player may act
    std::vector<std::string> said;
};

class SplitSentences : public ScreenReader, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitSentences, EachHandAndItsResultAreTold) {
    const SplitCase& c = GetParam();
    Run("shoe " + std::string(c.shoe) + "\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilDecision());
    rec->Activate("gameButton/split");
    for (const char* tap : c.taps) {
        ASSERT_TRUE(UntilDecision());
        rec->Activate(std::string("gameButton/") + tap);
    }
    ASSERT_TRUE(UntilIdle());
    t.Step(2);
    EXPECT_EQ(Polite(), c.said);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenReader, SplitSentences,
    ::testing::Values(SplitCase{"EightsOneWonOnePushed",
                                "S8 D6 H8 C10 SK C9 SA",
                                {"stand", "stand"},
                                {"You have 8 of spades and 8 of hearts: 16. The dealer shows 6 of diamonds.",
                                 "Hand 1: you draw king of spades: 18.", "Hand 2: you draw 9 of clubs: 17.",
                                 "The dealer turns 10 of clubs: 16, draws ace of spades and has 17.",
                                 "Hand 1 wins, hand 2 pushes. You win 100. Credit 1,100."}},
                      SplitCase{
                          "AcesOneBlackjackOneBust",
                          "SA D10 HA C7 SK C5 DK HQ",
                          {"hit", "hit"},
                          {"You have ace of spades and ace of hearts: 12. The dealer shows 10 of diamonds.",
                           "Hand 1: you draw king of spades: blackjack.",
                           "Hand 2: you draw 5 of clubs: soft 16.", "Hand 2: you draw king of diamonds: 16.",
                           "Hand 2: you draw queen of hearts: 26, bust.", "The dealer turns 7 of clubs: 17.",
                           "Hand 1 wins with blackjack, hand 2 loses. You win 50. Credit 1,050."}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A popup covers the table: its controls are mirrored, the table's are not and cannot be tapped.
TEST_F(ScreenReader, APopupHidesTheTableFromTheMirror) {
    Run("click top/menu_btn");
    t.Step(CControlMirror::REFRESH_FRAMES + 1);
    const engine::AccessibleControl* close = Control("Close settings");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->group, "popups/setting");
    EXPECT_EQ(Control("Chip 100"), nullptr);
    EXPECT_FALSE(mirror->Activate("betting/bet1/bet3"));
    t.Step(2);
    EXPECT_EQ(table->GetTotalBet(), 0);
    EXPECT_TRUE(mirror->Activate(close->id));
    t.Step(CControlMirror::REFRESH_FRAMES + 1);
    EXPECT_NE(Control("Chip 100"), nullptr);
}

// A still table publishes nothing: the mirror follows the scene's changes only.
TEST_F(ScreenReader, AStillTablePublishesNothing) {
    t.Step(60);
    const size_t before = rec->published.size();
    ASSERT_GT(before, 0u);
    t.Step(600);
    EXPECT_EQ(rec->published.size(), before);
}

TEST_F(ScreenReader, ARefusedChipIsAnAlert) {
    Run("set credit 100000000");
    for (int i = 0; i < 2; ++i)
        Run("click betting/betup");
    Run("click betting/bet3/bet4\nclick betting/bet3/bet4\nclick betting/bet3/bet4\nclick betting/bet3/bet4\n"
        "click betting/bet3/bet4\nclick betting/bet3/bet4");
    ASSERT_FALSE(rec->said.empty());
    EXPECT_EQ(rec->said.back(),
              std::make_pair(std::string("Chip refused. The table maximum is 50,000,000 a hand."), true));
}

TEST(HandWords, TotalsAsAPlayerSaysThem) {
    using BLACK_JACK::CBJCardInfo;
    struct Case {
        std::vector<int32_t> cards;
        const char* words;
    } cases[] = {
        {{CBJCardInfo::SPADE_ACE, CBJCardInfo::SPADE6}, "soft 17"},
        {{CBJCardInfo::SPADE_ACE, CBJCardInfo::HEART_KING}, "blackjack"},
        {{CBJCardInfo::SPADE_ACE, CBJCardInfo::SPADE6, CBJCardInfo::DIA10}, "17"},
        {{CBJCardInfo::SPADE10, CBJCardInfo::SPADE6, CBJCardInfo::CLOVER9}, "25, bust"},
        {{CBJCardInfo::SPADE_ACE, CBJCardInfo::HEART_ACE}, "12"},
        {{CBJCardInfo::SPADE7, CBJCardInfo::HEART4, CBJCardInfo::CLOVER_QUEEN}, "21"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHandWords::Total(CHandWords::Score(c.cards)), c.words) << CHandWords::Cards(c.cards);
    EXPECT_EQ(CHandWords::Cards({CBJCardInfo::CLOVER7, CBJCardInfo::HEART2, CBJCardInfo::SPADE_JACK}),
              "7 of clubs, 2 of hearts and jack of spades");
    EXPECT_EQ(CHandWords::Amount(-1234567), "-1,234,567");
    EXPECT_EQ(CHandWords::Amount(0), "0");
}

} // namespace

namespace {

// Calm motion: the same round, the same decisions in the same order, in a fraction of the frames; the
// win counter shows its end at once. Kept in the settings store.
class CalmMotion : public table_test::TableTest {
protected:
    // Frames from the tap on Deal until the player may act.
    int DealFrames(const std::string& deal) {
        Run("shoe S10 D7 H9 C9 D10\nclick betting/bet1/bet3\nclick gameButton/" + deal);
        int frames = 0;
        while (!(table->GetGameStatus() == CBlackJack::GS_PLAYER_STEP && table->CanHit()) &&
               frames < 60 * 30) {
            t.Step();
            ++frames;
        }
        return frames;
    }
    std::vector<std::string> PlayToTheEnd() {
        Run("click gameButton/stand");
        EXPECT_TRUE(UntilState(CBlackJack::GS_RESULT));
        // The counter's first text once it shows.
        const engine::Text* counter =
            t.scene().Find("UICanvas/BigText")->GetComponentInChildren<engine::Text>();
        for (int i = 0; i < 60 * 5 && counter->GetText().empty(); ++i)
            t.Step();
        counterAtSettlement = counter->GetText();
        EXPECT_TRUE(UntilIdle());
        std::vector<std::string> said;
        for (const auto& s : CTableAnnouncer::GetInstance()->GetSpoken())
            said.push_back(s.text);
        return said;
    }
    std::string counterAtSettlement;
};

TEST_F(CalmMotion, TheSameRoundInAFractionOfTheFrames) {
    const int normal = DealFrames("deal");
    const std::vector<std::string> normalSaid = PlayToTheEnd();
    const std::string normalCounter = counterAtSettlement;

    ASSERT_TRUE(CAccessSettings::SetCalmMotion(true));
    EXPECT_EQ(engine::SettingsStore::Current()->GetInt(CAccessSettings::CALM_KEY), 1);
    Run("click gameButton/clearregame");
    const size_t before = CTableAnnouncer::GetInstance()->GetSpoken().size();
    const int calm = DealFrames("dealregame");
    std::vector<std::string> calmSaid = PlayToTheEnd();
    calmSaid.erase(calmSaid.begin(), calmSaid.begin() + static_cast<long>(before));

    EXPECT_LT(calm * 2, normal) << "calm " << calm << " frames, normal " << normal;
    ASSERT_EQ(normalSaid.size(), 3u);
    EXPECT_EQ(calmSaid[0], normalSaid[0]);
    EXPECT_EQ(calmSaid[1], normalSaid[1]);
    EXPECT_EQ(calmSaid[2], "You win 100. Credit 1,200.");
    EXPECT_EQ(normalCounter, "0") << "a normal counter starts from 0";
    EXPECT_EQ(counterAtSettlement, "200") << "calm motion shows the counter's end at once";
    CAccessSettings::SetCalmMotion(false);
}

} // namespace
