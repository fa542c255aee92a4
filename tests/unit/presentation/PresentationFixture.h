#pragma once
// The table's presentation nodes built from the packaged templates in a headless scene on a 0.05 s frame,
// no controller (the panels report through their events), a delayed-action queue run every frame (where
// owed completions land), and a sound manager with every sound id the presentation plays registered as a
// long clip, so a started effect reads as playing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "frame/CDelayedActionQueue.h"
#include "game/table/presentation/CTableSound.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "support/TestScene.h"

namespace presentation_test {

// Runs the queue from the frame tick, as the game manager does.
struct QueueRunner : engine::Component {
    CDelayedActionQueue* queue = nullptr;
    void Update() override { queue->Process(engine::Clock::Get().FrameTime()); }
};

class Table : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.05f;

    Table() : t(FRAME) {
        engine::Node* gm = t.root()->CreateChild("GameManager");
        sound = gm->AddComponent<SOUND_MANAGER::CSoundManager>();
        for (int id : {CTableSound::SOUND_BLACKJACK_CARDMOVE, CTableSound::SOUND_BLACKJACK_CARDFLIP,
                       CTableSound::SOUND_BLACKJACK_CHIPMOVE, CTableSound::SOUND_BLACKJACK_CLICK}) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = "s" + std::to_string(id);
            clip->resourcePath = "test/" + clip->name;
            clip->length = 30;
            sound->AddClip(id, clip);
        }
        gm->AddComponent<QueueRunner>()->queue = &queue;
        playerCards = gm->CreateChild("playerCardRoot");
        canvas = t.root()->CreateChild("UICanvas");
        for (const char* name : {"gameButton", "ScoreRoot", "betting", "bettingChipRoot"})
            EXPECT_NE(engine::SceneLoader::Instantiate(std::string("table/") + name, *canvas, t.resources()),
                      nullptr)
                << name;
        t.Step();
    }
    engine::Node* Find(const std::string& path) const { return canvas->Find(path); }
    bool Playing(int id) const { return sound->IsEffectPlaying(id); }
    void StopSounds() { sound->StopAllEffect(); }

    testing_support::TestScene t;
    CDelayedActionQueue queue;
    SOUND_MANAGER::CSoundManager* sound = nullptr;
    engine::Node* playerCards = nullptr;
    engine::Node* canvas = nullptr;
};

} // namespace presentation_test
