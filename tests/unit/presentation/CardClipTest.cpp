/*
 * Drives one card clip through its moves, flips and reuse in a headless scene, checking where the
 * node ends, which sprite it shows and who is called back. Each test gets a clip freshly prepared
 * at the shoe, starts a movement, then advances time in 0.05 s frames and looks at the node around
 * the expected end. The clip keeps one stored callback for its movements, so several tests watch
 * what becomes of it when a movement finishes, is replaced by another or is dropped by
 * PrepareCard.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PresentationFixture.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/table/presentation/CCardClip.h"

namespace {

class CardClip : public presentation_test::Table {
protected:
    CardClip() {
        // The bound is inclusive, so sprites[CARD_BACK] exists and a card number, the back's
        // included, indexes the list directly.
        for (int i = 0; i <= CCardClip::CARD_BACK; ++i) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = "card" + std::to_string(i);
            s->width = 100;
            s->height = 140;
            sprites.push_back(s);
        }
        clip = Make();
    }
    // The clip gets its sprites before PrepareCard. Sounds are stopped last, so a later Playing
    // check can only be met by the movement under test.
    CCardClip* Make() {
        engine::Node* n = engine::SceneLoader::Instantiate("Blackjack/cardclip", *playerCards, t.resources());
        EXPECT_NE(n, nullptr);
        auto* c = n->AddComponent<CCardClip>();
        c->SetCardSprite(sprites);
        c->PrepareCard(sound, &queue);
        StopSounds();
        return c;
    }
    engine::Node* Node() const { return clip->GetNode(); }
    // Appends to the shared calls list, so a test that starts several movements must clear it or
    // count the running total.
    CCardClip::OnActionCallback Record() {
        return [this](CCardClip* c) { calls.push_back(c); };
    }

    CCardClip::SpriteList sprites;
    CCardClip* clip = nullptr;
    std::vector<CCardClip*> calls;
};

TEST_F(CardClip, PrepareCardPutsItFaceDownAtTheShoe) {
    EXPECT_TRUE(clip->IsVisible());
    EXPECT_EQ(Node()->GetLocalPosition(), (engine::Vec3{586.5128f, 208.359f, 0}));
    EXPECT_EQ(Node()->GetLocalEuler(), (engine::Vec3{0, 0, 45}));
    EXPECT_EQ(Node()->GetLocalScale().x, 1.2f);
    // Never given a face: the template's own back stays.
    EXPECT_EQ(clip->GetShownSprite(), t.resources().LoadSprite("Blackjack/gamesprite/card/back"));
    clip->SetCardFrame(8);
    EXPECT_EQ(clip->GetShownSprite(), sprites[8]);
    clip->SetCardBack(); // the card number is still the back's: nothing changes
    EXPECT_EQ(clip->GetShownSprite(), sprites[8]);
}

// One row per movement. slot goes to SetCardIndex and shifts the Positioning targets: -68 with
// slot 2 lands at 72 and -105 with slot 3 at 105, both 70 per slot, while the split row takes -16
// to 16.45, a step of 32.45. x, y, scale and rotZ are the end state, time is the duration in
// seconds, and sound is the id that must be playing as soon as the movement starts.
struct Movement {
    const char* name;
    int32_t slot;
    std::function<void(CCardClip&, CCardClip::OnActionCallback)> start;
    float x, y, scale, rotZ;
    float time;
    bool callsBack;
    int32_t sound;
};

TEST_F(CardClip, EveryMovementEndsWhereItSaysOnTime) {
    using C = CCardClip;
    const float shoeX = 586.5128f, shoeY = 208.359f;
    const Movement moves[] = {
        {"MoveToPlayerDeck", 0, [](C& c, C::OnActionCallback cb) { c.MoveToPlayerDeck(cb); }, 0, -162, 1.2f,
         0, 0.5f, true, 5},
        {"MoveToDealerDeck", 0, [](C& c, C::OnActionCallback cb) { c.MoveToDealerDeck(cb); }, 0, 178, 1.2f, 0,
         0.5f, true, 5},
        {"MoveToSplit", 0, [](C& c, C::OnActionCallback cb) { c.MoveToSplit(-40, cb); }, -40, 6, 0.80521f, 45,
         0.3f, true, 5},
        {"MoveToMainDeck", 0, [](C& c, C::OnActionCallback cb) { c.MoveToMainDeck(25, cb); }, 25, -162, 1.2f,
         45, 0.3f, true, 5},
        {"MoveToFinalDeck", 0, [](C& c, C::OnActionCallback cb) { c.MoveToFinalDeck(cb); }, -561, 297, 1.2f,
         65, 0.6f, true, 5},
        {"MoveTo with callback", 0, [](C& c, C::OnActionCallback cb) { c.MoveTo(100, cb); }, 100, shoeY, 1.2f,
         45, 0.3f, true, 5},
        {"MoveTo without", 0, [](C& c, C::OnActionCallback) { c.MoveTo(100, nullptr); }, 100, shoeY, 1.2f, 45,
         0.3f, false, 5},
        {"Positioning", 2, [](C& c, C::OnActionCallback cb) { c.Positioning(-68, cb); }, 72, -162, 1.2f, 45,
         0.2f, true, 5},
        {"PositioningDealer", 3, [](C& c, C::OnActionCallback cb) { c.PositioningDealer(-105, cb); }, 105,
         shoeY, 1.2f, 45, 0.2f, true, 5},
        {"PositioningSplit", 1, [](C& c, C::OnActionCallback) { c.PositioningSplit(-16, nullptr); }, 16.45f,
         6, 0.80521f, 45, 0.2f, false, 5},
    };
    (void)shoeX;
    for (const Movement& m : moves) {
        SCOPED_TRACE(m.name);
        // The same clip serves every row, so PrepareCard has to undo the previous row's scale and
        // rotation. The position is written after it because PrepareCard puts z back to 0, and the
        // 7 is there to show that a movement leaves z alone.
        clip->PrepareCard(sound, &queue);
        clip->SetCardIndex(m.slot);
        Node()->SetLocalPosition({shoeX, shoeY, 7});
        StopSounds();
        calls.clear();
        m.start(*clip, Record());
        EXPECT_TRUE(Playing(m.sound));
        // One frame short of the end, at 0.45 s for a 0.5 s move, nobody may have been called yet;
        // the next frame must complete it.
        t.StepSeconds(m.time - 0.05);
        EXPECT_TRUE(calls.empty());
        t.StepSeconds(0.05);
        const auto& p = Node()->GetLocalPosition();
        EXPECT_NEAR(p.x, m.x, 1e-3);
        EXPECT_NEAR(p.y, m.y, 1e-3);
        EXPECT_EQ(p.z, 7); // z never moves
        EXPECT_NEAR(Node()->GetLocalScale().x, m.scale, 1e-5);
        EXPECT_NEAR(Node()->GetLocalScale().y, m.scale, 1e-5);
        EXPECT_NEAR(Node()->GetLocalEuler().z, m.rotZ, 1e-3);
        EXPECT_EQ(calls, m.callsBack ? std::vector<CCardClip*>{clip} : std::vector<CCardClip*>{});
        // Six more frames show that the callback is not repeated and that no tween is left
        // running.
        t.StepSeconds(0.3);
        EXPECT_EQ(calls.size(), m.callsBack ? 1u : 0u);
        EXPECT_FALSE(clip->IsMoving());
    }
}

TEST_F(CardClip, TheTwoStepFlipShowsTheFaceHalfwayAndCallsBackAtTheEnd) {
    // The 0.5 s move ends first, so that only the flip acts on the node afterwards.
    clip->MoveToPlayerDeck(nullptr);
    t.StepSeconds(0.55);
    const engine::SpritePtr back = clip->GetShownSprite();
    clip->FlipToFront(8, Record());
    EXPECT_TRUE(Playing(CTableSound::SOUND_BLACKJACK_CARDFLIP));
    EXPECT_EQ(clip->GetCardNumber(), 8);
    t.StepSeconds(0.35);
    EXPECT_GT(Node()->GetLocalEuler().y, 45);
    EXPECT_LT(Node()->GetLocalEuler().y, 90);
    EXPECT_EQ(clip->GetShownSprite(), back);
    t.StepSeconds(0.05); // 0.4 s: edge-on, the face replaces the back and it turns back from -90
    EXPECT_EQ(clip->GetShownSprite(), sprites[8]);
    EXPECT_NEAR(Node()->GetLocalEuler().y, -90, 1e-3);
    t.StepSeconds(0.05);
    EXPECT_GT(Node()->GetLocalEuler().y, -90);
    EXPECT_LT(Node()->GetLocalEuler().y, 0);
    // 0.35 + 0.05 + 0.05 + 0.3 = 0.75 s, one frame before the second half ends.
    t.StepSeconds(0.3);
    EXPECT_TRUE(calls.empty());
    t.StepSeconds(0.05); // 0.8 s
    EXPECT_NEAR(Node()->GetLocalEuler().y, 0, 1e-3);
    EXPECT_EQ(calls, std::vector<CCardClip*>{clip});
    t.StepSeconds(0.5);
    EXPECT_EQ(calls.size(), 1u);

    // Back again: the back shows halfway; the card number stays.
    clip->FlipToBack(Record());
    t.StepSeconds(0.4);
    EXPECT_EQ(clip->GetShownSprite(), sprites[CCardClip::CARD_BACK]);
    t.StepSeconds(0.4);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(clip->GetCardNumber(), 8);
}

// A card never given a number still has the back's, so the turn runs in full but the template's
// own sprite is not swapped for sprites[CARD_BACK].
TEST_F(CardClip, FlipToBackOnANeverShownCardKeepsItsSprite) {
    const engine::SpritePtr before = clip->GetShownSprite();
    clip->FlipToBack(nullptr);
    t.StepSeconds(0.85);
    EXPECT_EQ(clip->GetShownSprite(), before);
    EXPECT_NEAR(Node()->GetLocalEuler().y, 0, 1e-3);
}

// When a new movement takes the callback slot, the old callback is handed to the delayed-action
// queue rather than lost, and the tween that would have called it finishes silently.
TEST_F(CardClip, AMovementThatReplacesAnotherStillAnswersTheFirstCallerOnce) {
    std::vector<int> order;
    clip->SetCardIndex(2);
    clip->MoveToPlayerDeck([&](CCardClip*) { order.push_back(1); }); // completes on its rotation at 0.5 s
    t.StepSeconds(0.1);
    clip->Positioning(-68, [&](CCardClip*) { order.push_back(2); }); // completes on its scale at 0.2 s
    t.Step(); // the replaced caller hears on the queue's next pass, not never
    EXPECT_EQ(order, std::vector<int>{1});
    // 0.1 + 0.05 + 0.25 = 0.4 s: Positioning is done, while the first movement's rotation still
    // has 0.1 s to run.
    t.StepSeconds(0.25);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    t.StepSeconds(0.2); // the first movement's rotation runs out and calls nobody
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NEAR(clip->GetX(), 72, 1e-3); // the later position tween took over
    EXPECT_NEAR(clip->GetY(), -162, 1e-3);

    // Replaced by a movement without a callback: the first caller is still answered, once.
    order.clear();
    clip->Positioning(-68, [&](CCardClip*) { order.push_back(3); });
    // A null callback takes over the slot as well, so caller 3 must be answered through the queue
    // here too.
    clip->MoveTo(100, nullptr);
    t.StepSeconds(0.5);
    EXPECT_EQ(order, std::vector<int>{3});
    EXPECT_NEAR(clip->GetX(), 100, 1e-3);

    // A flip taken over halfway still turns the card, and answers its caller once.
    order.clear();
    clip->FlipToFront(5, [&](CCardClip*) { order.push_back(4); });
    t.StepSeconds(0.1);
    clip->Positioning(0, [&](CCardClip*) { order.push_back(5); });
    t.StepSeconds(1.0);
    EXPECT_EQ(order, (std::vector<int>{4, 5}));
    EXPECT_EQ(clip->GetCardNumber(), 5);
}

TEST_F(CardClip, TheSilentTurnLeavesSpriteAndStoredCallbackAlone) {
    clip->MoveTo(10, Record());
    t.StepSeconds(0.35);
    calls.clear();
    StopSounds();
    const engine::SpritePtr before = clip->GetShownSprite();
    int turned = 0;
    // SetRotateY brings its own completion function and stays out of the stored slot, so the
    // earlier callback must survive it.
    clip->SetRotateY(-45, 0.5f, [&] { ++turned; });
    EXPECT_FALSE(Playing(CTableSound::SOUND_BLACKJACK_CARDMOVE));
    EXPECT_FALSE(Playing(CTableSound::SOUND_BLACKJACK_CARDFLIP));
    t.StepSeconds(0.45);
    EXPECT_EQ(turned, 0);
    t.StepSeconds(0.1);
    EXPECT_EQ(turned, 1);
    EXPECT_NEAR(Node()->GetLocalEuler().y, -45, 1e-3);
    EXPECT_EQ(clip->GetShownSprite(), before);
    EXPECT_TRUE(calls.empty());
    // Completion does not empty the slot: the finished MoveTo has already called this callback
    // once, and InvokeCallback calls it again.
    clip->InvokeCallback(); // still the MoveTo's callback
    EXPECT_EQ(calls, std::vector<CCardClip*>{clip});
}

TEST_F(CardClip, AReusedClipDropsItsLastMovement) {
    clip->MoveToFinalDeck(Record());
    t.StepSeconds(0.2);
    clip->SetVisible(false);
    // Unlike a replacing movement, PrepareCard drops the pending callback without answering it.
    // The wait that follows runs past the move's original end at 0.6 s, so a leftover tween or
    // callback would show.
    clip->PrepareCard(sound, &queue); // back at the shoe for the next round
    t.StepSeconds(0.6);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Node()->GetLocalPosition(), (engine::Vec3{586.5128f, 208.359f, 0}));
    EXPECT_TRUE(clip->IsVisible());
}

} // namespace
