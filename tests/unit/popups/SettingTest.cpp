// The settings panel: the sound and music switches on the sound manager, kept across restarts; the way to
// support.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/table/CBlackJack.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "unit/popups/PopupFixture.h"

namespace {
using popups_test::PopupTest;
using SOUND_MANAGER::CSoundManager;

constexpr int MUSIC = 7, EFFECT = 8;

class SettingTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        StartTable();
        AddClips();
    }
    void AddClips() {
        for (int id : {MUSIC, EFFECT}) {
            auto c = std::make_shared<engine::AudioClip>();
            c->name = "clip" + std::to_string(id);
            c->resourcePath = "test/" + c->name;
            c->length = 30;
            Sound()->AddClip(id, c);
        }
    }
    CSoundManager* Sound() { return CSoundManager::GetInstance(); }
    bool EffectPlaying() {
        for (const auto& c : Sound()->GetEffectChannels())
            if (c.IsEnabled())
                return true;
        return false;
    }
};

TEST_F(SettingTest, SoundOffStopsEverythingOnRestartsTheLastMusicLooping) {
    Sound()->PlayMusic(MUSIC, true, nullptr);
    Sound()->PlayEffect(EFFECT, false, false);
    t->Step(30);
    ASSERT_TRUE(Tap("top/menu_btn"));
    EXPECT_TRUE(Shown("popups/setting/sndon"));
    EXPECT_FALSE(Shown("popups/setting/sndoff"));

    ASSERT_TRUE(Tap("popups/setting/sndon"));
    EXPECT_FALSE(Sound()->IsSoundEnabled());
    EXPECT_FALSE(Sound()->IsMusicPlaying(MUSIC));
    EXPECT_FALSE(EffectPlaying());
    EXPECT_TRUE(Shown("popups/setting/sndoff"));
    EXPECT_FALSE(Shown("popups/setting/sndon"));
    EXPECT_TRUE(Shown("popups/setting")) << "the switch does not close the panel";

    ASSERT_TRUE(Tap("popups/setting/closebtn"));
    ASSERT_TRUE(Tap("top/menu_btn"));
    EXPECT_TRUE(Shown("popups/setting/sndoff")) << "reopened, it shows the state it left";

    ASSERT_TRUE(Tap("popups/setting/sndoff"));
    EXPECT_TRUE(Sound()->IsSoundEnabled());
    EXPECT_TRUE(Sound()->IsMusicPlaying(MUSIC));
    EXPECT_TRUE(Sound()->GetMusicChannels()[0].IsEnabled() || Sound()->GetMusicChannels()[1].IsEnabled());
    EXPECT_TRUE(Shown("popups/setting/sndon"));
}

TEST_F(SettingTest, TheChoiceIsKeptAcrossRestarts) {
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/sndon"));
    RestartTable();
    AddClips();
    EXPECT_FALSE(Sound()->IsSoundEnabled()) << "off at the next launch";
    Sound()->PlayMusic(MUSIC, true, nullptr);
    EXPECT_FALSE(Sound()->IsMusicPlaying(MUSIC));
    ASSERT_TRUE(Tap("top/menu_btn"));
    EXPECT_TRUE(Shown("popups/setting/sndoff"));
    ASSERT_TRUE(Tap("popups/setting/sndoff"));
    RestartTable();
    EXPECT_TRUE(Sound()->IsSoundEnabled()) << "and on again after it was turned on";
}

// Off and on while a one-shot tune plays (the intro here, the win tune likewise): the table music comes
// back, looping, and the cut tune is never played again, let alone looped.
TEST_F(SettingTest, SoundOnAgainPlaysTheTableMusicNeverTheCutTune) {
    constexpr int32_t INTRO = CBlackJack::SOUND_BLACKJACK_INTRO,
                      TABLE = CBlackJack::SOUND_BLACKJACK_BACKMUSIC;
    ASSERT_TRUE(Sound()->IsMusicPlaying(INTRO)) << "the table started its intro";
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/sndon"));
    EXPECT_FALSE(Sound()->IsMusicPlaying(INTRO));
    t->Step(2);
    ASSERT_TRUE(Tap("popups/setting/sndoff"));
    t->Step(2);
    EXPECT_TRUE(Sound()->IsMusicPlaying(TABLE));
    EXPECT_FALSE(Sound()->IsMusicPlaying(INTRO));
    for (const auto& c : Sound()->GetMusicChannels()) {
        if (c.IsEnabled()) {
            EXPECT_TRUE(c.GetSoundId() == TABLE && c.IsLooping()) << c.GetSoundId();
        }
    }
}

// Launched with sound off, the table music is what sound switched on plays, at once (no chip needed).
TEST_F(SettingTest, AfterALaunchWithSoundOffOnPlaysTheTableMusic) {
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/sndon"));
    RestartTable();
    t->Step(10);
    ASSERT_FALSE(Sound()->IsSoundEnabled());
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/sndoff"));
    t->Step(2);
    EXPECT_TRUE(Sound()->IsMusicPlaying(CBlackJack::SOUND_BLACKJACK_BACKMUSIC));
}

// The music switch silences the music alone, is kept across a restart beside the sound switch, and both
// show their state when the panel opens after it.
TEST_F(SettingTest, MusicSwitchIsSeparateAndKept) {
    ASSERT_TRUE(Tap("top/menu_btn"));
    EXPECT_TRUE(Shown("popups/setting/muson"));
    EXPECT_FALSE(Shown("popups/setting/musoff"));
    ASSERT_TRUE(Tap("popups/setting/muson"));
    EXPECT_FALSE(Sound()->IsMusicEnabled());
    EXPECT_TRUE(Sound()->IsSoundEnabled());
    EXPECT_TRUE(Shown("popups/setting/musoff"));
    EXPECT_TRUE(Shown("popups/setting/sndon"));
    for (const auto& c : Sound()->GetMusicChannels())
        EXPECT_FALSE(c.IsEnabled()) << "the music stops at once";
    Sound()->PlayEffect(EFFECT, false, false);
    EXPECT_TRUE(EffectPlaying()) << "effects play on";
    Sound()->PlayMusic(MUSIC, true, nullptr);
    EXPECT_FALSE(Sound()->IsMusicPlaying(MUSIC));

    ASSERT_TRUE(Tap("popups/setting/sndon"));
    RestartTable();
    AddClips();
    EXPECT_FALSE(Sound()->IsMusicEnabled()) << "music off at the next launch";
    EXPECT_FALSE(Sound()->IsSoundEnabled()) << "and sound off";
    ASSERT_TRUE(Tap("top/menu_btn"));
    EXPECT_TRUE(Shown("popups/setting/musoff"));
    EXPECT_TRUE(Shown("popups/setting/sndoff"));

    ASSERT_TRUE(Tap("popups/setting/sndoff"));
    t->Step(2);
    for (const auto& c : Sound()->GetMusicChannels())
        EXPECT_FALSE(c.IsEnabled()) << "sound on leaves the music off";
    ASSERT_TRUE(Tap("popups/setting/musoff"));
    t->Step(2);
    EXPECT_TRUE(Sound()->IsMusicPlaying(CBlackJack::SOUND_BLACKJACK_BACKMUSIC));
    RestartTable();
    EXPECT_TRUE(Sound()->IsMusicEnabled());
    EXPECT_TRUE(Sound()->IsSoundEnabled());
}

TEST_F(SettingTest, SupportClosesTheSettingsAndOpensAnEmptyForm) {
    t->scene()
        .Find("/UICanvas/popups/support/InputFieldEmail")
        ->GetComponent<engine::InputField>()
        ->SetText("x");
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/supportbtn"));
    EXPECT_FALSE(Shown("popups/setting"));
    EXPECT_TRUE(Shown("popups/support"));
    EXPECT_EQ(Find("popups/support/InputFieldEmail")->GetComponent<engine::InputField>()->GetText(), "");
    EXPECT_EQ(Find("popups/support/InputFieldMsg")->GetComponent<engine::InputField>()->GetText(), "");
}

} // namespace
