/*
 * Runs tweens in a small scene that is stepped by hand and checks where the target ends up, when
 * the completion callback runs and when the manager lets go of a tween. Each test fixes the frame
 * length, fetches the scene's manager with TweenManager::Of, starts a tween and then calls Step,
 * so every expected value follows from a count of frames. Starting a tween moves nothing by
 * itself; progress, completion and callbacks happen inside Step.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "support/TestScene.h"

using engine::Ease;

TEST(Tween, OutQuintMoveLandsExactlyOnTheFrameThatPassesItsDuration) {
    testing_support::TestScene t(1.0f / 60.0f);
    engine::Node* n = t.root()->CreateChild("n");
    // The move target has only x and y. The 7 must still be there in the final comparison, which
    // shows that such a move leaves z alone.
    n->SetLocalPosition({0, 0, 7});
    int calls = 0;
    float callbackAt = -1;
    float elapsed = 0; // summed the way the tween sums its frame times
    engine::TweenManager::Of(t.scene())
        .MoveLocal(n, {100, -50}, 0.5f)
        .SetEase(Ease::OutQuint)
        .OnComplete([&] {
            ++calls;
            callbackAt = elapsed;
        });
    t.Step(12); // 0.2 s: 1 - (1 - 0.4)^5 of the way
    elapsed = 12 * (1.0f / 60.0f);
    EXPECT_NEAR(n->GetLocalPosition().x, 100 * (1 - 0.6f * 0.6f * 0.6f * 0.6f * 0.6f), 0.05f);
    elapsed = 0;
    // Repeated float addition can round differently from one multiplication, so the sum is rebuilt
    // frame by frame to pass 0.5 on the same frame as the tween.
    for (int i = 0; i < 12; ++i)
        elapsed += 1.0f / 60.0f;
    // The one-second bound ends the loop if the callback never runs; callbackAt is then still -1
    // and the check against 0.5 fails.
    while (calls == 0 && elapsed < 1.0f) {
        EXPECT_LT(n->GetLocalPosition().x, 100.0f);
        // Added before the step because the callback runs inside Step and must read a time that
        // includes the current frame.
        elapsed += 1.0f / 60.0f;
        t.Step();
    }
    EXPECT_GE(callbackAt, 0.5f);
    EXPECT_LT(callbackAt - 1.0f / 60.0f, 0.5f); // the first frame past the duration, not a later one
    EXPECT_EQ(n->GetLocalPosition(), (engine::Vec3{100, -50, 7}));
    t.Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::TweenManager::Of(t.scene()).GetActiveCount(), 0u);
}

TEST(Tween, CompletesOnTheFirstFramePastTheDuration) {
    testing_support::TestScene t(0.25f); // exact in binary
    engine::Node* n = t.root()->CreateChild("n");
    int calls = 0;
    engine::TweenManager::Of(t.scene()).MoveLocalX(n, 30, 0.5f).OnComplete([&] { ++calls; });
    t.Step();
    EXPECT_EQ(calls, 0);
    // The second frame brings the time to exactly 0.5, so reaching the duration is enough; it need
    // not be exceeded.
    t.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->GetLocalPosition().x, 30);
}

TEST(Tween, RotationTakesTheShortWay) {
    testing_support::TestScene t(0.25f);
    engine::Node* n = t.root()->CreateChild("n");
    n->SetLocalEuler({0, 0, 350});
    engine::TweenManager::Of(t.scene()).RotateLocal(n, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    t.Step(); // a quarter of +20 degrees, not of -340
    EXPECT_NEAR(n->GetLocalEuler().z, 355, 1e-3f);
    t.Step(3);
    EXPECT_EQ(n->GetLocalEuler(), (engine::Vec3{0, 0, 10}));
}

TEST(Tween, TweenOnDestroyedNodeEndsWithoutCallback) {
    testing_support::TestScene t(0.1f);
    engine::Node* n = t.root()->CreateChild("n");
    int calls = 0;
    engine::TweenManager::Of(t.scene()).ScaleUniform(n, 2, 0.3f).OnComplete([&] { ++calls; });
    t.Step();
    // One of the three 0.1 s frames has run, so the tween is destroyed midway; the five steps that
    // follow would have been enough to finish it.
    n->Destroy();
    t.Step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine::TweenManager::Of(t.scene()).GetActiveCount(), 0u);
}

TEST(Tween, AlphaFadeChangesOnlyAlpha) {
    testing_support::TestScene t(0.1f);
    auto* text = t.root()->CreateChild("n")->AddComponent<engine::Text>();
    text->SetColor({0.2f, 0.4f, 0.6f, 1});
    engine::TweenManager::Of(t.scene()).FadeAlpha(text, 0, 0.2f);
    t.Step(3);
    EXPECT_EQ(text->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST(Tween, CompletionMayStartTheNextTween) {
    testing_support::TestScene t(0.25f);
    engine::Node* n = t.root()->CreateChild("n");
    auto& tweens = engine::TweenManager::Of(t.scene());
    bool done = false;
    tweens.RotateLocal(n, {0, 90, 0}, 0.25f).OnComplete([&] {
        n->SetLocalEuler({0, -90, 0});
        // This starts a tween while the manager is still inside its own update, so adding one from
        // a callback must not disturb that update.
        tweens.RotateLocal(n, {0, 0, 0}, 0.25f).OnComplete([&] { done = true; });
    });
    t.Step();
    // Still -90: the second tween takes its first step in the next frame, not in the one that
    // created it.
    EXPECT_EQ(n->GetLocalEuler().y, -90);
    t.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(n->GetLocalEuler().y, 0);
}

// A reused object keeps handles to its tweens and may stop them at any time, even long after they ended.
TEST(Tween, HandleReadsEmptyOnceDoneOrKilled) {
    testing_support::TestScene t(0.1f);
    engine::Node* n = t.root()->CreateChild("n");
    auto& tweens = engine::TweenManager::Of(t.scene());
    engine::TweenHandle done = tweens.MoveLocal(n, {10, 0}, 0.1f);
    engine::TweenHandle killed = tweens.ScaleUniform(n, 2, 1.0f);
    EXPECT_TRUE(done.IsActive());
    killed.Kill();
    EXPECT_FALSE(killed.IsActive());
    t.Step(3);
    EXPECT_FALSE(done.IsActive());
    EXPECT_EQ(done.Get(), nullptr);
    done.Kill(); // the tween is freed: a no-op, not a dangling access
    done.OnComplete([] { FAIL(); }).SetEase(engine::Ease::OutQuint);
    // The scale tween was killed before its first step, so it never wrote a value.
    EXPECT_EQ(n->GetLocalScale().x, 1);
}
