// The decision drill on the real table, headless: opened from the settings between rounds only, fixed
// decisions answered through its buttons and the keys, each verdict in the coach's words with the
// coach's own figure, the tally shown and kept, the statistics' drill page, the screen reader's mirror
// and sentences, and not a chip moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BLACK_JACK/CCardNames.h"
#include "BLACK_JACK/CDecisionDrill.h"
#include "BLACK_JACK/CStrategyCoach.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/access/CControlMirror.h"
#include "game/popups/CUIDrill.h"
#include "game/popups/CUISetting.h"
#include "game/popups/CUIStats.h"
#include "integration/table/TableFixture.h"
#include "services/CDrillTally.h"
#include "services/UIMANAGER/CUIManager.h"

namespace {
using BLACK_JACK::CCardNames;
using BLACK_JACK::CDecisionDrill;
using BLACK_JACK::CStrategyCoach;

struct RecordingReader : engine::ScreenReader {
    std::vector<engine::AccessibleControl> controls;
    std::vector<std::string> said;
    void PublishControls(const std::vector<engine::AccessibleControl>& c) override { controls = c; }
    void Announce(const std::string& text, bool) override { said.push_back(text); }
};

std::vector<int32_t> Cards(const std::string& names) {
    std::vector<int32_t> out;
    std::string error;
    EXPECT_TRUE(CCardNames::Parse(names, out, error)) << error;
    return out;
}

class Drill : public table_test::TableTest {
protected:
    void SetUp() override {
        auto reader = std::make_unique<RecordingReader>();
        rec = reader.get();
        platform.SetScreenReader(std::move(reader));
        engine::Platform::SetCurrent(&platform);
        TableTest::SetUp();
    }
    void TearDown() override {
        TableTest::TearDown();
        engine::Platform::SetCurrent(nullptr);
    }
    CUIDrill* Screen() {
        engine::Node* n = t.scene().Find("UICanvas/popups/setting/drill");
        return n ? n->GetComponent<CUIDrill>() : nullptr;
    }
    std::string Text(const std::string& uiPath) {
        engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
        auto* text = n ? n->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    void Show(const std::string& hand, const std::string& up) {
        std::string error;
        ASSERT_TRUE(Screen()->ShowDecision(Cards(hand), Cards(up)[0], error)) << error;
    }
    // What the verdict must say: the coach asked on its own, by this table's rules.
    static std::string Expected(const std::string& hand, const std::string& up, int32_t choice) {
        CDecisionDrill oracle(CUIDrill::TableRules());
        CDecisionDrill::Decision d;
        std::string error;
        EXPECT_TRUE(oracle.Make(Cards(hand), Cards(up)[0], d, error)) << error;
        return CDecisionDrill::Judge(d, choice).words;
    }
    engine::Platform platform;
    RecordingReader* rec = nullptr;
};

TEST_F(Drill, FixedDecisionsThroughButtonsAndKeysAreJudgedAndTalliedWithoutAChipMoving) {
    const int64_t credit = Credit();
    const std::string storedCredit = engine::SettingsStore::Current()->GetString("uc");
    Run("click top/menu_btn\nclick popups/setting/drillbtn\nwait 0.3");
    ASSERT_TRUE(Active("popups/setting/drill"));
    ASSERT_NE(Screen()->GetDecision(), nullptr);
    EXPECT_EQ(Text("popups/setting/drill/verdict"), "Choose your play.");

    struct Step {
        const char* hand;
        const char* up;
        const char* input; // a script line
        int32_t choice;
        bool right;
    };
    const Step steps[] = {
        {"S10 H6", "D9", "click popups/setting/drill/stand", CStrategyCoach::ACTION_STAND, false}, // hard 16
        {"C5 H6", "D6", "key d", CStrategyCoach::ACTION_DOUBLE, true},                             // hard 11
        {"SA H7", "D9", "key s", CStrategyCoach::ACTION_STAND, false},                             // soft 18
        {"S8 H8", "DK", "key p", CStrategyCoach::ACTION_SPLIT, true},                              // eights
        {"S10 HK", "D6", "click popups/setting/drill/split", CStrategyCoach::ACTION_SPLIT, false}, // tens
        {"S2 H3 C4", "D6", "key h", CStrategyCoach::ACTION_HIT, true}, // three cards
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.hand) + " against " + s.up);
        Show(s.hand, s.up);
        t.Step(CControlMirror::REFRESH_FRAMES + 1);
        // Every legal choice is a lit button the mirror reaches, the others dark.
        const auto* decision = Screen()->GetDecision();
        for (const char* name : {"Hit", "Stand", "Double Down", "Split", "Surrender"}) {
            const auto it = std::find_if(rec->controls.begin(), rec->controls.end(),
                                         [&](const auto& c) { return c.name == name; });
            ASSERT_NE(it, rec->controls.end()) << name;
            const int32_t action = std::string(name) == "Hit"           ? CStrategyCoach::ACTION_HIT
                                   : std::string(name) == "Stand"       ? CStrategyCoach::ACTION_STAND
                                   : std::string(name) == "Double Down" ? CStrategyCoach::ACTION_DOUBLE
                                   : std::string(name) == "Split"       ? CStrategyCoach::ACTION_SPLIT
                                                                        : CStrategyCoach::ACTION_SURRENDER;
            EXPECT_EQ(it->disabled, !decision->advice.legal[static_cast<size_t>(action)]) << name;
        }
        const std::string words = Expected(s.hand, s.up, s.choice);
        EXPECT_EQ(words.starts_with("Right"), s.right) << words;
        Run(s.input);
        t.Step(2);
        EXPECT_EQ(Text("popups/setting/drill/verdict"), words);
        // Told with the next hand, which is on screen already.
        ASSERT_FALSE(rec->said.empty());
        EXPECT_EQ(rec->said.back(),
                  (s.right ? words : words + ".") + " " + CUIDrill::HandSentence(*Screen()->GetDecision()));
    }
    // A choice this table does not offer (surrender) does nothing.
    Show("S10 H6", "DK");
    Run("key r");
    t.Step(2);
    const CDrillTally& tally = CDrillTally::GetInstance();
    EXPECT_EQ(tally.decisions, (std::array<int64_t, 3>{3, 1, 2}));
    EXPECT_EQ(tally.right, (std::array<int64_t, 3>{2, 0, 1}));
    ASSERT_EQ(tally.costliest.size(), 3u);
    EXPECT_GE(tally.costliest[0].cost, tally.costliest[1].cost);
    EXPECT_GE(tally.costliest[1].cost, tally.costliest[2].cost);
    EXPECT_EQ(Text("popups/setting/drill/tally"), "Right 3 of 6: hard 2 of 3, soft 0 of 1, pairs 1 of 2");
    // Saved on the frames after: the stored tally is the one shown.
    EXPECT_EQ(engine::SettingsStore::Current()->GetString(CDrillTally::STORE_KEY), tally.ToJson());
    // No chip moved: the credit, its stored value and the table are as they were.
    EXPECT_EQ(Credit(), credit);
    EXPECT_EQ(engine::SettingsStore::Current()->GetString("uc"), storedCredit);
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_IDLE);
    EXPECT_EQ(table->GetTotalBet(), 0);

    // The back key closes the drill first, then the settings (this fixture's stand-in popups would take
    // the key itself: the registry's step is asked directly); the statistics show the tally.
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    ui.GetSetting()->CloseTop();
    t.Step(2);
    EXPECT_FALSE(Active("popups/setting/drill"));
    EXPECT_TRUE(Active("popups/setting"));
    Run("click popups/setting/statsbtn\nwait 0.2\nclick popups/stats/drillbtn\nwait 0.2");
    ASSERT_TRUE(Active("popups/stats/drillPage"));
    const std::string page = Text("popups/stats/drillPage/text");
    EXPECT_NE(page.find("Right 50 % of 6 decisions"), std::string::npos) << page;
    EXPECT_NE(page.find("Hard hands: 67 % (2 of 3)"), std::string::npos) << page;
    EXPECT_NE(page.find("Soft hands: 0 % (0 of 1)"), std::string::npos) << page;
    EXPECT_NE(page.find("Pairs: 50 % (1 of 2)"), std::string::npos) << page;
    EXPECT_NE(page.find("The costliest mistakes:"), std::string::npos) << page;
    ui.GetStats()->CloseTop();
    t.Step(2);
    EXPECT_FALSE(Active("popups/stats/drillPage"));
    EXPECT_TRUE(Active("popups/stats"));
}

TEST_F(Drill, DealsByTheRulesOfTheTableThePlayerSitsAt) {
    BLACK_JACK::CTableRules rules;
    std::string error;
    ASSERT_TRUE(BLACK_JACK::CTableRules::Parse("decks=6 surrender=late", rules, error)) << error;
    ASSERT_TRUE(table->SetTableRules(rules));
    Run("click top/menu_btn\nclick popups/setting/drillbtn\nwait 0.3");
    ASSERT_TRUE(Active("popups/setting/drill"));
    // Hard 16 against a ten: this table offers surrender, and surrender is the better play there.
    Show("S10 H6", "DK");
    ASSERT_TRUE(Screen()->GetDecision()->advice.legal[CStrategyCoach::ACTION_SURRENDER]);
    const std::string words = Expected("S10 H6", "DK", CStrategyCoach::ACTION_SURRENDER);
    EXPECT_TRUE(words.starts_with("Right")) << words;
    Run("key r");
    t.Step(2);
    EXPECT_EQ(Text("popups/setting/drill/verdict"), words);
    EXPECT_EQ(CDrillTally::GetInstance().decisions[0], 1);
}

TEST_F(Drill, OpensBetweenRoundsOnly) {
    Run("shoe S10 D9 H6 D7 SK\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("click top/menu_btn\nclick popups/setting/drillbtn\nwait 0.3");
    EXPECT_FALSE(Active("popups/setting/drill"));
    Run(std::string("expect msgbox Drill | ") + CUISetting::DRILL_IN_ROUND_TEXT);
}

} // namespace
