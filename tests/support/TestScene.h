#pragma once
// A headless scene on a manual clock for tests: installed as the current scene, clock and resource loader.
#include <memory>
#include <string>

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/ui/BuiltinComponents.h"

namespace testing_support {

class TestScene {
public:
    explicit TestScene(float frameTime = 1.0f / 60.0f, const std::string& assets = TABLORA_ASSET_DIR)
        : mPreviousScene(engine::Scene::Current()), mPreviousLoader(engine::ResourceLoader::Current()),
          mFrameTime(frameTime), mResources(assets) {
        engine::RegisterBuiltinComponents();
        mClock.SetFrameTime(frameTime);
        engine::Clock::Set(&mClock);
        engine::Scene::SetCurrent(&mScene);
        engine::ResourceLoader::SetCurrent(&mResources);
        mScene.SetAudio(&mAudio);
    }
    ~TestScene() {
        engine::Scene::SetCurrent(mPreviousScene);
        engine::ResourceLoader::SetCurrent(mPreviousLoader);
        engine::Clock::Set(nullptr);
    }
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    engine::Scene& scene() { return mScene; }
    engine::Node* root() { return mScene.GetRoot(); }
    engine::ManualClock& clock() { return mClock; }
    engine::HeadlessAudio& audio() { return mAudio; }
    engine::ResourceLoader& resources() { return mResources; }

    // One frame: the clock moves by the frame time, then the scene steps.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            mClock.Advance(mFrameTime);
            mScene.Step();
        }
    }
    // Frames until at least `seconds` of game time passed.
    void StepSeconds(double seconds) {
        const int frames = static_cast<int>(seconds / mFrameTime + 0.5);
        Step(frames < 1 ? 1 : frames);
    }

private:
    // Declared first so the scene (which may read the clock while tearing down) goes before it.
    engine::ManualClock mClock;
    engine::HeadlessAudio mAudio;
    engine::Scene* mPreviousScene;
    engine::ResourceLoader* mPreviousLoader;
    float mFrameTime;
    engine::ResourceLoader mResources;
    engine::Scene mScene;
};

} // namespace testing_support
