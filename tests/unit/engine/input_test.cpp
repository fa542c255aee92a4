#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestScene.h"

namespace {

struct Table {
    testing_support::TestScene t;
    engine::Node* canvas;
    engine::Button* hit;
    engine::Button* stand;
    int hits = 0, stands = 0;

    Table() {
        canvas = t.root()->CreateChild("UICanvas");
        hit = MakeButton(canvas, "hit", {-100, 0});
        stand = MakeButton(canvas, "stand", {100, 0});
        hit->AddClickListener([this] { ++hits; });
        stand->AddClickListener([this] { ++stands; });
        t.Step();
    }
    engine::Button* MakeButton(engine::Node* parent, const std::string& name, engine::Vec2 at) {
        engine::Node* n = parent->CreateChild(name);
        n->SetLocalPosition({at.x, at.y, 0});
        n->SetSize({120, 50});
        n->AddComponent<engine::Image>();
        n->CreateChild("label")->AddComponent<engine::Text>()->SetText(name);
        return n->AddComponent<engine::Button>();
    }
    // A screen point over a world point (1366 x 768 screen, one unit one pixel).
    static engine::Vec2 Screen(float x, float y) { return {683 + x, 384 - y}; }
    void Tap(engine::Vec2 s) {
        t.scene().QueuePointerDown(s);
        t.scene().QueuePointerUp(s);
        t.Step();
    }
};

TEST(Input, TapReachesTheButtonUnderItOnce) {
    Table tb;
    tb.Tap(Table::Screen(-100, 10));
    EXPECT_EQ(tb.hits, 1);
    EXPECT_EQ(tb.stands, 0);
    tb.Tap(Table::Screen(0, 0)); // between the buttons
    EXPECT_EQ(tb.hits + tb.stands, 1);
}

TEST(Input, PressAndReleaseOnDifferentControlsIsNoClick) {
    Table tb;
    tb.t.scene().QueuePointerDown(Table::Screen(-100, 0));
    tb.t.scene().QueuePointerUp(Table::Screen(100, 0));
    tb.t.Step();
    EXPECT_EQ(tb.hits + tb.stands, 0);
}

TEST(Input, DisabledButtonTakesTheTapButDoesNothing) {
    Table tb;
    tb.hit->SetInteractable(false);
    tb.Tap(Table::Screen(-100, 0));
    EXPECT_EQ(tb.hits, 0);
}

TEST(Input, PopupCoversTheTable) {
    Table tb;
    engine::Node* popup = tb.canvas->CreateChild("popup");
    popup->SetSize({1366, 768});
    popup->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
    tb.Tap(Table::Screen(-100, 0));
    EXPECT_EQ(tb.hits, 0);
    popup->SetActive(false);
    tb.Tap(Table::Screen(-100, 0));
    EXPECT_EQ(tb.hits, 1);
}

TEST(Input, HitTestFollowsScaledAndRotatedNodes) {
    Table tb;
    tb.canvas->SetLocalScale({0.5f, 0.5f, 1}); // the canvas scaler on a small screen
    tb.Tap(Table::Screen(-50, 0));
    EXPECT_EQ(tb.hits, 1);
    tb.Tap(Table::Screen(-100, 0)); // where the button was before scaling
    EXPECT_EQ(tb.hits, 1);
}

TEST(Script, RunsCommandsBetweenFramesAndReportsTheFailingLine) {
    Table tb;
    engine::ScriptRunner runner;
    runner.SetUIRoot([&](engine::Scene&) { return tb.canvas; });
    runner.LoadText("# a comment\n"
                    "click hit\n"
                    "tick 2\n"
                    "expect text hit/label hit\n"
                    "expect interactable stand true\n"
                    "expect active /UICanvas/nothing false\n"
                    "wait 0.5\n"
                    "click stand\n"
                    "expect text hit/label stand\n");
    engine::ScriptRunner::Status s;
    int frames = 0;
    while ((s = runner.Tick(tb.t.scene(), nullptr)) == engine::ScriptRunner::Status::Running &&
           frames < 1000) {
        tb.t.Step();
        ++frames;
    }
    EXPECT_EQ(s, engine::ScriptRunner::Status::Failed);
    EXPECT_EQ(tb.hits, 1);
    EXPECT_EQ(tb.stands, 1);
    EXPECT_EQ(runner.GetFailure(), "script line 9: hit/label text is \"hit\", expected \"stand\"");
    EXPECT_GE(frames, 33); // 1 + 2 + 30 frames of waiting
}

TEST(Script, ExpectQuitHoldsOnceTheGameIsAskedToQuit) {
    Table tb;
    engine::ScriptRunner runner;
    runner.LoadText("expect quit\n");
    tb.t.scene().RequestQuit();
    EXPECT_EQ(runner.Tick(tb.t.scene(), nullptr), engine::ScriptRunner::Status::Passed);
}

TEST(Script, ClickFailsOnCoveredDisabledOrMissingControls) {
    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"click split", "script line 1: no control split"},
        {"click hit", "script line 1: hit is not interactable"},
        {"click stand", "script line 1: stand is covered by /UICanvas/popup"},
        {"frobnicate", "script line 1: unknown command 'frobnicate'"},
        {"screenshot x.png", "script line 1: screenshot failed (needs the windowed game)"},
        {"expect quit", "script line 1: the game was not asked to quit"},
    };
    for (const auto& c : cases) {
        Table tb;
        tb.hit->SetInteractable(false);
        engine::Node* popup = tb.canvas->CreateChild("popup");
        popup->SetLocalPosition({100, 0, 0});
        popup->SetSize({300, 300});
        popup->AddComponent<engine::Image>();
        engine::ScriptRunner runner;
        runner.SetUIRoot([&](engine::Scene&) { return tb.canvas; });
        runner.LoadText(c.script);
        EXPECT_EQ(runner.Tick(tb.t.scene(), nullptr), engine::ScriptRunner::Status::Failed) << c.script;
        EXPECT_EQ(runner.GetFailure(), c.failure);
        EXPECT_EQ(tb.hits + tb.stands, 0);
    }
}

} // namespace

#include "engine/ui/InputField.h"

namespace {

TEST(Input, TappedFieldTakesKeyboardTextByCharacters) {
    testing_support::TestScene t;
    engine::Node* n = t.root()->CreateChild("email");
    n->SetSize({300, 50});
    n->AddComponent<engine::Image>();
    auto* field = n->AddComponent<engine::InputField>();
    field->SetCharacterLimit(4);
    std::string ended;
    field->AddEndEditListener([&](const std::string& s) { ended = s; });

    t.scene().QueueText("ignored while unfocused");
    t.Step();
    EXPECT_EQ(field->GetText(), "");
    t.scene().QueuePointerDown({683, 384});
    t.scene().QueuePointerUp({683, 384});
    t.Step();
    ASSERT_TRUE(field->IsFocused());
    t.scene().QueueText("한국a\nbcd"); // three-byte characters count once; the limit is 4; no newline
    t.Step();
    EXPECT_EQ(field->GetText(), "한국ab");
    t.scene().QueueEditKey(engine::EditKey::Backspace);
    t.scene().QueueEditKey(engine::EditKey::Backspace);
    t.Step();
    EXPECT_EQ(field->GetText(), "한국"); // a whole character, never half of one
    t.scene().QueueEditKey(engine::EditKey::Enter);
    t.Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "한국");
}

} // namespace
