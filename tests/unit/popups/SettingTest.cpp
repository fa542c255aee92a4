// The settings panel: the sound switch on the sound manager, kept across restarts; the way to support.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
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

// The table starts its intro at once, so there is always a last tune: on again plays it from its start.
TEST_F(SettingTest, SoundOnAgainRestartsTheTablesLastMusic) {
    const int32_t last = Sound()->GetLastMusicId();
    ASSERT_GE(last, 0) << "the table started its intro";
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/sndon"));
    EXPECT_FALSE(Sound()->IsMusicPlaying(last));
    ASSERT_TRUE(Tap("popups/setting/sndoff"));
    EXPECT_TRUE(Sound()->IsMusicPlaying(last));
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
