// The settlement's timeline on the manual clock, and the order of music and effects through a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/ui/Text.h"
#include "integration/table/TableFixture.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

namespace {
using table_test::TableTest;

class Timeline : public TableTest {
protected:
    double Now() const {
        return static_cast<double>(const_cast<Timeline*>(this)->t.clock().NowTicks()) /
               engine::Clock::TICKS_PER_SECOND;
    }
    std::string BigText() {
        auto* text = t.scene().Find("UICanvas/BigText")->GetComponent<engine::Text>();
        return text->GetText();
    }
    // Clip names ("win", "cflip") as the headless audio started them, from position `from` on.
    std::vector<std::string> Played(size_t from = 0) {
        std::vector<std::string> out;
        const auto& log = t.audio().GetPlayLog();
        for (size_t i = from; i < log.size(); ++i) {
            std::string name = log[i].substr(log[i].rfind('/') + 1);
            // a variation of a sound (cmove_2, ...) counts as the sound
            if (auto us = name.rfind('_'); us != std::string::npos && us + 2 == name.size() &&
                                           std::isdigit(static_cast<unsigned char>(name.back())))
                name.resize(us);
            out.push_back(name);
        }
        return out;
    }
    // True when `want` occurs in `got` in this order (other sounds may come between).
    static bool InOrder(const std::vector<std::string>& got, const std::vector<std::string>& want) {
        size_t at = 0;
        for (const auto& g : got)
            if (at < want.size() && g == want[at])
                ++at;
        return at == want.size();
    }
    static std::string Join(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& x : v)
            s += x + " ";
        return s;
    }
};

TEST_F(Timeline, UnsplitWinningRound) {
    Run("shoe SK D9 S9 D8\nclick betting/bet1/bet3\nclick gameButton/deal");
    for (int i = 0; i < 600 && table->GetGameStatus() != CBlackJack::GS_PLAYER_STEP; ++i)
        t.Step();
    Run("click gameButton/stand");
    for (int i = 0; i < 600 && table->GetGameStatus() != CBlackJack::GS_RESULT; ++i)
        t.Step();
    ASSERT_EQ(table->GetGameStatus(), CBlackJack::GS_RESULT);
    const double start = Now();
    double settled = -1, atPlayer = -1, counterStart = -1, counterEnd = -1, idle = -1, halfway = -1;
    std::string atHalfway;
    bool stackWasOut = false;
    for (int i = 0; i < 60 * 8 && idle < 0; ++i) {
        t.Step();
        const double at = Now() - start;
        if (settled < 0 && Credit() == 1100)
            settled = at;
        const bool stackShown = Active("bettingChipRoot/pchip1");
        if (settled >= 0 && atPlayer < 0 && stackWasOut && !stackShown)
            atPlayer = at;
        stackWasOut = stackWasOut || (settled >= 0 && stackShown);
        if (counterStart < 0 && BigText() == "0")
            counterStart = at;
        if (counterStart >= 0 && halfway < 0 && at >= counterStart + 0.75) {
            halfway = at;
            atHalfway = BigText();
        }
        if (counterEnd < 0 && BigText() == "200")
            counterEnd = at;
        if (table->GetGameStatus() == CBlackJack::GS_IDLE)
            idle = at;
    }
    const double frame = 1.0 / 60 + 1e-6;
    // Delays sum frame times in single precision, so a step may land one frame after its exact time.
    EXPECT_NEAR(settled, 1.0, 2 * frame);
    EXPECT_NEAR(atPlayer, 2.3, 2 * frame) << "dealer stack 0.5 s, pause 0.3 s, back to the player 0.5 s";
    EXPECT_NEAR(counterStart, 2.3, 2 * frame) << "the counter starts with the stack's arrival";
    EXPECT_NEAR(counterEnd, 3.8, 3 * frame);
    EXPECT_NEAR(std::stoi(atHalfway), 100, 3) << "half the time, half the amount";
    // Idle after the save (1.1 s) and the cards' end of round: face down 0.8, centre 0.3, discard 0.6.
    EXPECT_NEAR(idle, 4.0, 3 * frame);
    for (bool first : {true, false})
        for (auto* c : table->GetPlayerCardList(first))
            EXPECT_FALSE(c->IsVisible());
    for (auto* c : table->GetDealerCardList())
        EXPECT_FALSE(c->IsVisible());
    // The counter holds 0.6 s and fades 0.2 s, then is empty.
    t.StepSeconds(1.0);
    EXPECT_EQ(BigText(), "");
}

// The first chip while the intro plays: the intro fades out over 0.6 s while the table music fades in,
// and the chips that follow leave the table music playing as it is.
TEST_F(Timeline, TheFirstChipFadesTheIntroIntoTheTableMusic) {
    using SOUND_MANAGER::CSoundManager;
    using SOUND_MANAGER::CSoundSource;
    const CSoundManager* sound = CSoundManager::GetInstance();
    auto channelOf = [&](int32_t id) -> const CSoundSource* {
        for (const auto& c : sound->GetMusicChannels())
            if (c.IsEnabled() && c.GetSoundId() == id)
                return &c;
        return nullptr;
    };
    t.StepSeconds(1);
    ASSERT_TRUE(sound->IsMusicPlaying(CBlackJack::SOUND_BLACKJACK_INTRO));
    Run("click betting/bet1/bet3");
    t.Step();
    const CSoundSource* intro = channelOf(CBlackJack::SOUND_BLACKJACK_INTRO);
    const CSoundSource* music = channelOf(CBlackJack::SOUND_BLACKJACK_BACKMUSIC);
    ASSERT_TRUE(intro && music) << "both sound while one fades into the other";
    EXPECT_EQ(intro->GetFadeMode(), CSoundSource::FADE_OUT);
    EXPECT_EQ(music->GetFadeMode(), CSoundSource::FADE_IN);
    t.StepSeconds(0.7);
    EXPECT_EQ(channelOf(CBlackJack::SOUND_BLACKJACK_INTRO), nullptr);
    ASSERT_NE(channelOf(CBlackJack::SOUND_BLACKJACK_BACKMUSIC), nullptr);
    EXPECT_FLOAT_EQ(channelOf(CBlackJack::SOUND_BLACKJACK_BACKMUSIC)->GetVolume(), 1);
    const size_t from = t.audio().GetPlayLog().size();
    Run("click betting/bet1/bet2\nclick betting/bet1/bet3");
    t.StepSeconds(1);
    const auto chips = Played(from);
    EXPECT_EQ(std::count(chips.begin(), chips.end(), "bg"), 0) << Join(chips);
    EXPECT_TRUE(sound->IsMusicPlaying(CBlackJack::SOUND_BLACKJACK_BACKMUSIC));
}

TEST_F(Timeline, MusicAndEffectsOfAWinningRound) {
    EXPECT_TRUE(InOrder(Played(), {"intro"})) << "the intro starts at set-up";
    Run("shoe SK D9 S9 D8\nclick betting/bet1/bet3\nclick gameButton/deal");
    for (int i = 0; i < 600 && table->GetGameStatus() != CBlackJack::GS_PLAYER_STEP; ++i)
        t.Step();
    Run("click gameButton/stand");
    ASSERT_TRUE(UntilIdle());
    t.StepSeconds(3); // the win tune ends; the background music under it comes back up
    const auto got = Played();
    // clang-format off
    const std::vector<std::string> want{
        "intro",                                              // set-up
        "bg", "chipmove",                                     // the first chip ends the intro
        "chipmove", "click",                                  // Deal: the stack flies, the music plays on
        "cmove", "cflip", "cmove", "cmove", "cflip", "cmove", // player card, dealer up card
        "cmove", "cflip", "cmove", "cmove", "cmove",          // second player card, the hole card
        "cflip", "click",                                     // Stand: the hole card turns
        "chipmove", "win",                                    // settlement: the dealer pays, the win tune
        "chipmove", "chipget",                                // the stack goes to the player and lands
        "cflip", "cflip", "cflip", "cflip",                   // its glide ends: cards face down
        "cmove", "cmove", "cmove", "cmove",                   // cards to the middle
        "cmove", "cmove", "cmove", "cmove"};                  // and to the discard; the music was ducked
    // clang-format on
    EXPECT_EQ(got, want) << Join(got);
    EXPECT_EQ(std::count(got.begin(), got.end(), "win"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "lose"), 0);
}

TEST_F(Timeline, LoseTuneComesWithTheGrunt) {
    Run("shoe SK D9 S7 DK\nclick betting/bet1/bet3\nclick gameButton/deal");
    for (int i = 0; i < 600 && table->GetGameStatus() != CBlackJack::GS_PLAYER_STEP; ++i)
        t.Step();
    const size_t from = t.audio().GetPlayLog().size();
    Run("click gameButton/stand");
    ASSERT_TRUE(UntilIdle());
    t.StepSeconds(3);
    const auto got = Played(from);
    const auto lose = std::find(got.begin(), got.end(), "lose");
    ASSERT_NE(lose, got.end()) << Join(got);
    ASSERT_NE(lose + 1, got.end());
    EXPECT_EQ(*(lose + 1), "Grunt") << Join(got);
    EXPECT_EQ(std::count(got.begin(), got.end(), "chipget"), 0) << "nothing came back";
    EXPECT_EQ(std::count(got.begin(), got.end(), "bg"), 0) << "the table music played on under the tune";
    EXPECT_TRUE(
        SOUND_MANAGER::CSoundManager::GetInstance()->IsMusicPlaying(CBlackJack::SOUND_BLACKJACK_BACKMUSIC));
}

TEST_F(Timeline, PushHasNoTuneAndBlackJackHasItsEffect) {
    Run("shoe SA D9 SK DA\nclick betting/bet1/bet3\nclick gameButton/deal");
    for (int i = 0; i < 600 && table->GetGameStatus() == CBlackJack::GS_IDLE; ++i)
        t.Step();
    ASSERT_TRUE(UntilIdle(20));
    // Player A-K against dealer 9-A (20): blackjack wins; effect at the deal.
    EXPECT_TRUE(InOrder(Played(), {"bj", "cflip", "win", "chipget"})) << Join(Played());
    const size_t from = t.audio().GetPlayLog().size();
    Run("shoe SK D9 S9 HK\nclick gameButton/rebet\nclick gameButton/dealregame");
    for (int i = 0; i < 600 && table->GetGameStatus() != CBlackJack::GS_PLAYER_STEP; ++i)
        t.Step();
    Run("click gameButton/stand");
    ASSERT_TRUE(UntilIdle());
    const auto got = Played(from);
    EXPECT_EQ(std::count(got.begin(), got.end(), "win") + std::count(got.begin(), got.end(), "lose"), 0)
        << Join(got);
    EXPECT_EQ(std::count(got.begin(), got.end(), "chipget"), 1);
}

TEST_F(Timeline, InsuranceBoughtPlaysItsMusic) {
    Run("shoe SK DA S9 D6\nclick betting/bet1/bet3\nclick gameButton/deal");
    for (int i = 0; i < 600 && popupLog.insuranceOffers == 0; ++i)
        t.Step();
    ASSERT_EQ(popupLog.insuranceOffers, 1);
    const size_t from = t.audio().GetPlayLog().size();
    popupLog.pendingAnswer(true);
    t.Step();
    EXPECT_TRUE(InOrder(Played(from), {"bgb", "chipmove"})) << Join(Played(from));
}

} // namespace

namespace {
class TimelineSting : public table_test::TableTest {};

// The sounds that belong to a picture come with it: the dealer's blackjack sting when the hole card's
// face shows (halfway through its turn), the chips' sound when the returning stack lands.
TEST_F(TimelineSting, SoundsComeWithWhatTheyBelongTo) {
    auto playedCount = [&](const std::string& name) {
        int n = 0;
        for (const auto& entry : t.audio().GetPlayLog())
            n += entry.find(name) != std::string::npos;
        return n;
    };
    Run("shoe SK DK S9 DA C2 C3\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilState(CBlackJack::GS_DEALER_STEP));
    const CCardClip* hole = nullptr;
    for (const CCardClip* c : table->GetDealerCardList())
        if (c->IsVisible() && c->GetCardIndex() == 1)
            hole = c;
    ASSERT_NE(hole, nullptr);
    const engine::SpritePtr face =
        table->GetCardSprites()[static_cast<size_t>(table->GetRules().GetDealerCard()[1])];
    int faceFrame = -1, stingFrame = -1;
    const int before = playedCount("/bj");
    for (int frame = 0; frame < 120 && (faceFrame < 0 || stingFrame < 0); ++frame) {
        t.Step();
        if (faceFrame < 0 && hole->GetShownSprite() == face)
            faceFrame = frame;
        if (stingFrame < 0 && playedCount("/bj") > before)
            stingFrame = frame;
    }
    ASSERT_GE(faceFrame, 0);
    ASSERT_GE(stingFrame, 0);
    EXPECT_LE(std::abs(stingFrame - faceFrame), 1)
        << "face at frame " << faceFrame << ", sting at " << stingFrame;
}
} // namespace
