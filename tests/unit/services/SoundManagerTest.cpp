#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "support/TestScene.h"

namespace {
using SOUND_MANAGER::CSoundManager;
using SOUND_MANAGER::CSoundSource;

constexpr int A = 1, B = 2, C = 3;

engine::AudioClipPtr Clip(const std::string& name, float length) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->resourcePath = "test/" + name;
    c->length = length;
    return c;
}

// A sound manager on a 0.1 s frame (whole clock ticks), with ids 1..9 registered as 10 s clips and 20 as 2 s.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() : t(0.1f) {
        node = t.root()->CreateChild("GameManager");
        sm = node->AddComponent<CSoundManager>();
        for (int id = 1; id <= 9; ++id)
            sm->AddClip(id, Clip("s" + std::to_string(id), 10));
        sm->AddClip(20, Clip("short", 2));
    }
    // The audio sources in channel order: 2 music, then 4 effects.
    engine::AudioSource* Source(size_t index) const {
        std::vector<engine::AudioSource*> all;
        for (const auto& c : node->GetComponents())
            if (auto* a = dynamic_cast<engine::AudioSource*>(c.get()))
                all.push_back(a);
        return index < all.size() ? all[index] : nullptr;
    }
    std::vector<int> EffectIds() const {
        std::vector<int> ids;
        for (const auto& c : sm->GetEffectChannels())
            ids.push_back(c.GetSoundId());
        return ids;
    }
    std::vector<int> MusicIds() const {
        std::vector<int> ids;
        for (const auto& c : sm->GetMusicChannels())
            ids.push_back(c.GetSoundId());
        return ids;
    }

    testing_support::TestScene t;
    engine::Node* node;
    CSoundManager* sm;
    std::vector<int> completed;
    SOUND_MANAGER::OnSoundCompletedCallback record = [this](int id) { completed.push_back(id); };
};

TEST_F(SoundManagerTest, SixChannelsMadeOnceAtCreation) {
    EXPECT_EQ(CSoundManager::GetInstance(), sm);
    EXPECT_EQ(sm->GetMusicChannels().size(), 2u);
    EXPECT_EQ(sm->GetEffectChannels().size(), 4u);
    EXPECT_NE(Source(5), nullptr);
    EXPECT_EQ(Source(6), nullptr);
    node->Destroy();
    t.scene().FlushDestroyed();
    EXPECT_EQ(CSoundManager::GetInstance(), nullptr);
}

TEST_F(SoundManagerTest, BusyChannelsGiveWayToTheOldestSound) {
    // Started on the same tick: equal ages, so the lowest index gives way.
    for (int id : {1, 2, 3, 4})
        sm->PlayEffect(id, false, true);
    t.Step();
    sm->PlayEffect(5, false, true);
    EXPECT_EQ(EffectIds(), (std::vector<int>{5, 2, 3, 4}));
    // Now channel 1 (id 2) is the oldest.
    t.Step();
    sm->PlayEffect(6, false, true);
    EXPECT_EQ(EffectIds(), (std::vector<int>{5, 6, 3, 4}));
    EXPECT_FALSE(sm->IsEffectPlaying(2));
    EXPECT_TRUE(sm->IsEffectPlaying(6));
}

TEST_F(SoundManagerTest, RepeatedEffectRestartsInsteadOfStacking) {
    sm->PlayEffect(5, false, true);
    sm->PlayEffect(1, false, true);
    t.Step();
    sm->PlayEffect(5, false, true);
    EXPECT_EQ(EffectIds(), (std::vector<int>{5, 1, -1, -1}));
    EXPECT_LT(sm->GetEffectChannels()[0].GetPassedPlayTime(), 0.01f) << "restarted";
    sm->PlayEffect(5, false, false);
    EXPECT_EQ(EffectIds(), (std::vector<int>{5, 1, 5, -1}));
    sm->StopEffect(5);
    EXPECT_EQ(EffectIds(), (std::vector<int>{-1, 1, -1, -1}));
}

TEST_F(SoundManagerTest, CrossFadeMeetsHalfWayAndCallsTheOldTunesCallbackWithItsId) {
    sm->PlayMusic(A, true, record);
    t.Step(5);
    EXPECT_FLOAT_EQ(Source(0)->GetVolume(), 1);
    sm->PlayMusic(B, true, 0.6f, record);
    EXPECT_FALSE(sm->IsMusicPlaying(A)) << "fading out counts as not playing";
    EXPECT_TRUE(sm->IsMusicPlaying(B));
    EXPECT_EQ(MusicIds(), (std::vector<int>{A, B}));

    t.Step(3); // 0.3 s
    EXPECT_NEAR(Source(0)->GetVolume(), 0.5f, 1e-5);
    EXPECT_NEAR(Source(1)->GetVolume(), 0.5f, 1e-5);
    EXPECT_TRUE(completed.empty());

    t.Step(3); // 0.6 s
    EXPECT_EQ(completed, std::vector<int>{A});
    EXPECT_FALSE(sm->GetMusicChannels()[0].IsEnabled());
    EXPECT_FALSE(Source(0)->IsPlaying());
    EXPECT_FLOAT_EQ(Source(1)->GetVolume(), 1);
    EXPECT_EQ(sm->GetMusicChannels()[1].GetFadeMode(), CSoundSource::FADE_NONE);
    t.Step(10);
    EXPECT_EQ(completed, std::vector<int>{A}) << "a looped tune never ends by itself";
}

TEST_F(SoundManagerTest, ThirdTuneDuringACrossFadeCutsTheOlderOneWithoutItsCallback) {
    sm->PlayMusic(A, true, record);
    t.Step();
    sm->PlayMusic(B, true, 0.6f, record);
    t.Step();
    sm->PlayMusic(C, true, 0.6f, record);
    EXPECT_EQ(MusicIds(), (std::vector<int>{C, B}));
    EXPECT_EQ(sm->GetMusicChannels()[1].GetFadeMode(), CSoundSource::FADE_OUT);
    t.Step(6);
    EXPECT_EQ(completed, std::vector<int>{B});
    EXPECT_TRUE(sm->IsMusicPlaying(C));
    EXPECT_EQ(sm->GetLastMusicId(), C);
}

TEST_F(SoundManagerTest, OneShotTuneReportsItsEndOnceAndItsCallbackMayStartTheNext) {
    sm->PlayMusic(20, false, [this](int id) {
        completed.push_back(id);
        sm->PlayMusic(A, true, record); // the intro hands over to the background tune
    });
    t.Step(19); // 1.9 s
    EXPECT_TRUE(completed.empty());
    t.Step(); // 2.0 s: the clip has ended
    EXPECT_EQ(completed, std::vector<int>{20});
    EXPECT_EQ(MusicIds(), (std::vector<int>{A, -1}));
    EXPECT_TRUE(sm->IsMusicPlaying(A));
    t.Step(5);
    EXPECT_EQ(completed, std::vector<int>{20});
}

TEST_F(SoundManagerTest, SoundOffBlocksStartsAndQueriesButNotStopsFadesOrTicks) {
    sm->PlayMusic(A, true, record);
    sm->PlayEffect(5, true, true);
    const size_t played = t.audio().GetPlayLog().size();
    sm->EnableSound(false);

    sm->PlayMusic(B, true, record);
    sm->PlayMusic(B, true, 0.6f, record);
    sm->PlayEffect(6, false, true);
    EXPECT_EQ(t.audio().GetPlayLog().size(), played);
    EXPECT_EQ(sm->GetLastMusicId(), A);
    EXPECT_FALSE(sm->IsMusicPlaying(A)) << "although it still plays";
    EXPECT_TRUE(Source(0)->IsPlaying());
    EXPECT_FALSE(sm->IsEffectPlaying(5));
    sm->StopEffect(5);
    sm->FadeOutMusic(A, 0.2f);
    EXPECT_EQ(EffectIds()[0], 5);
    EXPECT_EQ(sm->GetMusicChannels()[0].GetFadeMode(), CSoundSource::FADE_NONE);

    sm->FadeOutMusic(0.2f);
    t.Step(2);
    EXPECT_EQ(completed, std::vector<int>{A}) << "fade-all and the frame tick still work";
    sm->StopAllSound();
    EXPECT_EQ(EffectIds()[0], -1);

    // The settings panel switches back on with the last looping tune asked for, even while sound was off.
    sm->EnableSound(true);
    sm->PlayLastMusic();
    EXPECT_TRUE(sm->IsMusicPlaying(B));
}

TEST_F(SoundManagerTest, MissingClipsAreReportedAndUnknownIdsDoNothing) {
    engine::LogCapture log;
    sm->AddClip(7, Clip("seven", 1)); // already registered: the first registration wins
    sm->AddClip(42, nullptr);
    EXPECT_EQ(log.Count("sound 42 is not available"), 1);
    EXPECT_FALSE(sm->IsSoundReady(42));
    EXPECT_TRUE(sm->IsSoundReady(7));

    sm->PlayLastMusic(); // nothing played yet: id -1
    sm->PlayMusic(42, true, record);
    sm->PlayEffect(42, false, true);
    EXPECT_TRUE(t.audio().GetPlayLog().empty());
    EXPECT_EQ(sm->GetLastMusicId(), -1);
    sm->PlayEffect(7, false, true);
    EXPECT_EQ(t.audio().GetPlayLog(), std::vector<std::string>{"test/s7"});
}

} // namespace

namespace {

// Asked for while it plays, the looping tune goes on from where it is: no new start, no cross-fade with
// itself; a tune fading out meanwhile goes on fading, and a ducked one comes back up.
TEST_F(SoundManagerTest, TheLoopAskedForWhileItPlaysGoesOn) {
    sm->PlayMusic(A, true, 0.6f, nullptr);
    t.Step(10);
    const size_t starts = t.audio().GetPlayLog().size();
    const float playedFor = sm->GetMusicChannels()[0].GetPassedPlayTime();
    for (int i = 0; i < 5; ++i) {
        sm->PlayMusic(A, true, 0.6f, nullptr);
        t.Step(2);
    }
    EXPECT_EQ(t.audio().GetPlayLog().size(), starts);
    EXPECT_EQ(MusicIds(), (std::vector<int>{A, -1}));
    EXPECT_FLOAT_EQ(Source(0)->GetVolume(), 1);
    EXPECT_NEAR(sm->GetMusicChannels()[0].GetPassedPlayTime(), playedFor + 1.0f, 1e-3f);

    sm->PlayMusic(B, true, 0.6f, nullptr); // another tune, then back to A while A still fades out
    t.Step(2);
    sm->PlayMusic(A, true, 0.6f, nullptr);
    EXPECT_TRUE(sm->IsMusicPlaying(A)) << "a fresh start of A, since the old one was on its way out";
    EXPECT_FALSE(sm->IsMusicPlaying(B));
}

// A result tune over the music: the music is ducked, never stopped, and comes back up when the tune
// ends; the tune's callback runs once with its id.
TEST_F(SoundManagerTest, ATuneOverTheMusicDucksItAndItComesBack) {
    sm->PlayMusic(A, true, nullptr);
    t.Step(5);
    sm->PlayTuneOver(20, record); // 2 s
    EXPECT_EQ(MusicIds(), (std::vector<int>{A, 20}));
    t.Step(5);
    EXPECT_NEAR(Source(0)->GetVolume(), CSoundManager::DUCK_VOLUME, 1e-5);
    EXPECT_FLOAT_EQ(Source(1)->GetVolume(), 1);
    EXPECT_TRUE(sm->IsMusicPlaying(A)) << "ducked, not fading out";
    t.Step(16);
    EXPECT_EQ(completed, std::vector<int>{20});
    t.Step(10);
    EXPECT_FLOAT_EQ(Source(0)->GetVolume(), 1);
    EXPECT_EQ(MusicIds(), (std::vector<int>{A, -1}));
    EXPECT_EQ(sm->GetMusicChannels()[0].GetFadeMode(), CSoundSource::FADE_NONE);
    EXPECT_EQ(sm->GetLastLoopMusicId(), A);
}

// With the music switched off (or all sound), a tune is not heard but the game goes on as if it had
// been: a one-shot tune's callback runs on the next tick, and the loop asked for is the one that comes
// back; SilenceMusic ends a cut one-shot tune the same way.
TEST_F(SoundManagerTest, TunesAskedForInSilenceAreRememberedOrOverAtOnce) {
    sm->PlayMusic(20, false, record);
    sm->EnableMusic(false);
    sm->SilenceMusic();
    EXPECT_TRUE(completed.empty()) << "not inside the switch";
    t.Step();
    EXPECT_EQ(completed, std::vector<int>{20});
    sm->PlayTuneOver(20, record);
    sm->PlayMusic(B, true, 0.6f, nullptr);
    EXPECT_EQ(MusicIds(), (std::vector<int>{-1, -1}));
    EXPECT_FALSE(sm->IsMusicPlaying(B));
    t.Step();
    EXPECT_EQ(completed, (std::vector<int>{20, 20}));
    sm->PlayEffect(5, false, true);
    EXPECT_EQ(EffectIds()[0], 5) << "effects play with the music off";
    sm->EnableMusic(true);
    sm->PlayLastMusic();
    EXPECT_TRUE(sm->IsMusicPlaying(B));
    EXPECT_EQ(sm->GetMusicChannels()[0].GetFadeMode(), CSoundSource::FADE_IN) << "faded in, not cold";
}

} // namespace
