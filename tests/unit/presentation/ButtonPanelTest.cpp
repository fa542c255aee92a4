/*
 * Checks the panel that shows the game buttons, the score badges and the turn arrows. The fixture
 * attaches it to the scene's gameButton and ScoreRoot nodes, and the tests call its methods and
 * read visibility, interactability, text and position back from those nodes. The mode decides
 * which group of buttons is visible and which of them EnableCurrentDeal acts on, while the single
 * enable methods work whatever the mode. After Clear the panel keeps its last mode and ignores
 * calls and clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/table/presentation/CBlackJackUI.h"

namespace {

// These are node names under gameButton, and their order is also the order of the on/off list that
// levels() builds below.
const char* const BUTTONS[] = {"clear", "deal",        "split", "doubledown", "hit",
                               "stand", "clearregame", "rebet", "doublebet",  "dealregame"};
// The children every badge has. ShownParts reports in this order, so a comparison with a
// one-element list also proves that the other five are hidden.
const char* const PARTS[] = {"score", "blackjack", "score21", "win", "lose", "bust"};

class ButtonPanel : public presentation_test::Table {
protected:
    // Init runs before each test body, so a test starts with no mode chosen and with badges and
    // arrows hidden.
    ButtonPanel() { ui.Init(sound, &queue, Find("gameButton"), Find("ScoreRoot")); }
    engine::Button* Btn(const std::string& name) const {
        return Find("gameButton/" + name)->GetComponent<engine::Button>();
    }
    bool Shown(const std::string& name) const { return Find("gameButton/" + name)->IsActiveSelf(); }
    // The parts of a badge that are shown.
    std::vector<std::string> ShownParts(const std::string& badge) const {
        std::vector<std::string> shown;
        for (const char* part : PARTS)
            if (Find("ScoreRoot/" + badge + "/" + part)->IsActiveSelf())
                shown.push_back(part);
        return shown;
    }
    CBlackJackUI ui;
};

TEST_F(ButtonPanel, InitHidesBadgesAndArrowsAndRegistersEachHandlerOnce) {
    EXPECT_EQ(ui.GetUIMode(), CBlackJackUI::MODE_NONE);
    for (const char* b : BUTTONS)
        EXPECT_EQ(Btn(b)->GetListenerCount(), 1u) << b;
    for (const char* badge : {"PlayerScore", "SplitScore", "DealerScore", "playerarrow", "dealerarrow"})
        EXPECT_FALSE(Find(std::string("ScoreRoot/") + badge)->IsActiveSelf()) << badge;

    // Registering the same handler again keeps one; a second Init does not double them either.
    ui.SetEventListener(Btn("hit"), &CBlackJackUI::OnClickHit);
    ui.SetEventListener(Btn("hit"), &CBlackJackUI::OnClickHit);
    EXPECT_EQ(Btn("hit")->GetListenerCount(), 1u);
    // Init may run again on the same nodes: its handlers replace or match those already there, and
    // the count stays at 1.
    ui.Init(sound, &queue, Find("gameButton"), Find("ScoreRoot"));
    for (const char* b : BUTTONS)
        EXPECT_EQ(Btn(b)->GetListenerCount(), 1u) << b;
}

TEST_F(ButtonPanel, ModesShowOneGroupWithItsButtonLevels) {
    // The argument sets only the deal button: false leaves it unusable while clear is usable, and
    // SetFirst(true) at the end of this test makes it usable.
    ui.SetFirst(false);
    EXPECT_EQ(ui.GetUIMode(), CBlackJackUI::MODE_FIRST);
    const struct {
        const char* name;
        bool first, game, regame;
    } groups[] = {
        {"clear", true, false, false},       {"deal", true, false, false},  {"split", false, true, false},
        {"doubledown", false, true, false},  {"hit", false, true, false},   {"stand", false, true, false},
        {"clearregame", false, false, true}, {"rebet", false, false, true}, {"doublebet", false, false, true},
        {"dealregame", false, false, true},
    };
    for (const auto& g : groups)
        EXPECT_EQ(Shown(g.name), g.first) << g.name;
    EXPECT_TRUE(Btn("clear")->IsInteractable());
    EXPECT_FALSE(Btn("deal")->IsInteractable());
    // EnableCurrentDeal follows the mode: it sets deal in the first mode, dealregame and doublebet
    // after a game, and nothing during a game.
    ui.EnableCurrentDeal(true);
    EXPECT_TRUE(Btn("deal")->IsInteractable());

    ui.SetGame();
    EXPECT_EQ(ui.GetUIMode(), CBlackJackUI::MODE_GAME);
    for (const auto& g : groups)
        EXPECT_EQ(Shown(g.name), g.game) << g.name;
    // SetGame shows its four buttons switched off, so the caller has to enable the moves that are
    // allowed.
    for (const char* b : {"split", "doubledown", "hit", "stand"})
        EXPECT_FALSE(Btn(b)->IsInteractable()) << b;
    // Takes the state of all ten buttons, hidden ones included, so that a change outside the
    // visible group would be seen too.
    auto levels = [&] {
        std::vector<bool> on;
        for (const char* b : BUTTONS)
            on.push_back(Btn(b)->IsInteractable());
        return on;
    };
    const auto before = levels();
    ui.EnableCurrentDeal(true); // nothing in game mode
    EXPECT_EQ(levels(), before);

    ui.SetReGame();
    EXPECT_EQ(ui.GetUIMode(), CBlackJackUI::MODE_REGAME);
    for (const auto& g : groups)
        EXPECT_EQ(Shown(g.name), g.regame) << g.name;
    EXPECT_TRUE(Btn("clearregame")->IsInteractable());
    EXPECT_TRUE(Btn("rebet")->IsInteractable());
    // Both need a deal to be possible, so they stay off until EnableCurrentDeal(true), while
    // clearregame and rebet are usable at once.
    EXPECT_FALSE(Btn("dealregame")->IsInteractable());
    EXPECT_FALSE(Btn("doublebet")->IsInteractable());
    ui.EnableCurrentDeal(true);
    EXPECT_TRUE(Btn("dealregame")->IsInteractable());
    EXPECT_TRUE(Btn("doublebet")->IsInteractable());
    ui.EnableCurrentDeal(false);
    EXPECT_FALSE(Btn("dealregame")->IsInteractable());

    const struct {
        void (CBlackJackUI::*enable)(bool);
        const char* button;
    } enables[] = {
        {&CBlackJackUI::EnableClear, "clear"},
        {&CBlackJackUI::EnableDealButton, "deal"},
        {&CBlackJackUI::EnableSplit, "split"},
        {&CBlackJackUI::EnableDoubleDown, "doubledown"},
        {&CBlackJackUI::EnableHit, "hit"},
        {&CBlackJackUI::EnableStand, "stand"},
        {&CBlackJackUI::EnableClearReGame, "clearregame"},
        {&CBlackJackUI::EnableRebet, "rebet"},
        {&CBlackJackUI::EnableReDeal, "dealregame"},
        {&CBlackJackUI::EnableDoubleBet, "doublebet"},
    };
    // The panel is still in the regame mode here, yet the buttons of the two hidden groups react
    // as well. Going to true and then to false shows both directions whatever the level was
    // before.
    for (const auto& e : enables) {
        (ui.*e.enable)(true);
        EXPECT_TRUE(Btn(e.button)->IsInteractable()) << e.button;
        (ui.*e.enable)(false);
        EXPECT_FALSE(Btn(e.button)->IsInteractable()) << e.button;
    }
    // Hide switches off the parent node and not the single buttons; choosing a mode brings the
    // parent back.
    ui.Hide();
    EXPECT_FALSE(Find("gameButton")->IsActiveSelf());
    ui.SetFirst(true);
    EXPECT_TRUE(Find("gameButton")->IsActiveSelf());
    EXPECT_TRUE(Btn("deal")->IsInteractable());
}

TEST_F(ButtonPanel, AClickPlaysTheClickSoundAndADetachedPanelIgnoresEverything) {
    ui.SetGame();
    ui.EnableHit(true);
    Btn("hit")->Click();
    EXPECT_TRUE(Playing(CTableSound::SOUND_BLACKJACK_CLICK));
    // The first click's sound has to be stopped, or it could still be playing when the second
    // click is checked.
    StopSounds();
    ui.Clear();
    Btn("hit")->Click();
    EXPECT_FALSE(Playing(CTableSound::SOUND_BLACKJACK_CLICK));
    // A detached panel refuses the new mode, so MODE_GAME from before Clear is what it still
    // reports.
    ui.SetReGame();
    EXPECT_EQ(ui.GetUIMode(), CBlackJackUI::MODE_GAME);
    ui.SetPlayerScore(true, 12);
    EXPECT_FALSE(Find("ScoreRoot/PlayerScore")->IsActiveSelf());
}

// The steps share one panel and build on each other: a badge still has the part of its previous
// step lit when the next one comes, so every change must also put out the old part. Moving a step
// changes what it proves.
TEST_F(ButtonPanel, ABadgeShowsExactlyOneOfItsSixParts) {
    const struct {
        const char* step;
        std::function<void(CBlackJackUI&)> op;
        const char* badge;
        const char* shown;
        const char* text; // nullptr: not checked
    } steps[] = {
        {"total", [](CBlackJackUI& u) { u.SetPlayerScore(true, 12); }, "PlayerScore", "score", "12"},
        {"win over a total", [](CBlackJackUI& u) { u.SetPlayerWin(true); }, "PlayerScore", "win", nullptr},
        {"two totals", [](CBlackJackUI& u) { u.SetPlayerScore2(true, 7, 17); }, "PlayerScore", "score",
         "7/17"},
        {"bust", [](CBlackJackUI& u) { u.SetPlayerBust(true); }, "PlayerScore", "bust", nullptr},
        {"blackjack", [](CBlackJackUI& u) { u.SetPlayerBlackJack(true); }, "PlayerScore", "blackjack",
         nullptr},
        {"lose", [](CBlackJackUI& u) { u.SetPlayerLose(true); }, "PlayerScore", "lose", nullptr},
        {"split total", [](CBlackJackUI& u) { u.SetPlayerScore(false, 9); }, "SplitScore", "score", "9"},
        {"split win", [](CBlackJackUI& u) { u.SetPlayerWin(false); }, "SplitScore", "win", nullptr},
        {"dealer lose", [](CBlackJackUI& u) { u.SetDealerLose(); }, "DealerScore", "lose", nullptr},
        {"dealer two totals", [](CBlackJackUI& u) { u.SetDealerScore2(7, 17); }, "DealerScore", "score",
         "7/17"},
        {"dealer bust", [](CBlackJackUI& u) { u.SetDealerBust(); }, "DealerScore", "bust", nullptr},
        {"dealer total", [](CBlackJackUI& u) { u.SetDealerScore(17); }, "DealerScore", "score", "17"},
        {"dealer blackjack", [](CBlackJackUI& u) { u.SetDealerBlackJack(); }, "DealerScore", "blackjack",
         nullptr},
        {"dealer win", [](CBlackJackUI& u) { u.SetDealerWin(); }, "DealerScore", "win", nullptr},
    };
    for (const auto& s : steps) {
        s.op(ui);
        EXPECT_TRUE(Find(std::string("ScoreRoot/") + s.badge)->IsActiveSelf()) << s.step;
        EXPECT_EQ(ShownParts(s.badge), std::vector<std::string>{s.shown}) << s.step;
        // Only the score part has its text compared; two totals are written with a slash, so 7 and
        // 17 give 7/17.
        if (s.text) {
            EXPECT_EQ(Find(std::string("ScoreRoot/") + s.badge + "/score/text")
                          ->GetComponent<engine::Text>()
                          ->GetText(),
                      s.text)
                << s.step;
        }
    }
    // The marks alone: ShowScore21 is the sixth part.
    CScoreControl* badge = ui.GetPlayerScore(true);
    // This goes straight to the badge, past the panel. Switching the part off again lights no
    // other, so a badge can be left with none of its six parts shown.
    badge->ShowScore21(true);
    EXPECT_EQ(ShownParts("PlayerScore"), std::vector<std::string>{"score21"});
    badge->ShowScore21(false);
    EXPECT_TRUE(ShownParts("PlayerScore").empty());
    // These hide the whole badge node, whatever parts are lit inside it.
    ui.HidePlayerScore1();
    ui.HidePlayerScore2();
    ui.HideDealerScore();
    for (const char* b : {"PlayerScore", "SplitScore", "DealerScore"})
        EXPECT_FALSE(Find(std::string("ScoreRoot/") + b)->IsActiveSelf()) << b;
}

TEST_F(ButtonPanel, ArrowsFollowTheCardCountAndBadgesSwapPlaces) {
    engine::Node* arrow = Find("ScoreRoot/playerarrow");
    // The height comes from the scene and must survive the move; only x depends on the number of
    // cards.
    const float y = arrow->GetLocalPosition().y;
    // The arrow moves left by 35 for each further card: 2 cards give -115, 3 give -150 and 5 give
    // -220.
    ui.ShowPlayerArrow(true, 2);
    EXPECT_EQ(arrow->GetLocalPosition(), (engine::Vec3{-115, y, 0}));
    EXPECT_TRUE(arrow->IsActiveSelf());
    ui.ShowPlayerArrow(true, 5);
    EXPECT_EQ(arrow->GetLocalPosition().x, -220);
    // Hiding ignores the card count: with 9 cards the arrow still stands at -220, where 5 cards
    // had put it.
    ui.ShowPlayerArrow(false, 9);
    EXPECT_FALSE(arrow->IsActiveSelf());
    EXPECT_EQ(arrow->GetLocalPosition().x, -220);
    ui.ShowDealerArrow(true, 3);
    EXPECT_EQ(Find("ScoreRoot/dealerarrow")->GetLocalPosition().x, -150);

    engine::Node* b1 = Find("ScoreRoot/PlayerScore");
    engine::Node* b2 = Find("ScoreRoot/SplitScore");
    // Both badges are put on their starting places first, since the swap below is checked against
    // exactly these two positions.
    ui.ResetScorePos1();
    ui.ResetScorePos2();
    EXPECT_EQ(b1->GetLocalPosition(), (engine::Vec3{0, -0.5f, 0}));
    EXPECT_EQ(b2->GetLocalPosition(), (engine::Vec3{0, 145, 0}));
    int done = 0;
    ui.RePositionScore1();
    ui.RePositionScore2([&] { ++done; });
    // The move takes time: after 0.15 s the callback has not run, and by 0.25 s it has run once
    // and the badges have changed places.
    t.StepSeconds(0.15);
    EXPECT_EQ(done, 0);
    t.StepSeconds(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(b1->GetLocalPosition(), (engine::Vec3{0, 145, 0}));
    EXPECT_EQ(b2->GetLocalPosition(), (engine::Vec3{0, -0.5f, 0}));
    // The old callback must not be kept: done stays at 1 after a second move that was given none.
    ui.RePositionScore2(nullptr); // no callback: fine
    t.StepSeconds(0.25);
    EXPECT_EQ(done, 1);
}

} // namespace
