// The table screen on the real table, headless, through its real buttons: picking and sitting at a table,
// the return it shows against the coach's own, the statistics of each table apart, keyboard play, and a
// round under way, when it stays shut and says why.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "BLACK_JACK/CStrategyCoach.h"
#include "BLACK_JACK/CTableMenu.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/coach/CKeyboardPlay.h"
#include "game/popups/CUIMsgBox.h"
#include "game/popups/CUIStats.h"
#include "game/popups/CUITables.h"
#include "game/table/CFeltRules.h"
#include "integration/table/TableFixture.h"
#include "services/CRoundStats.h"
#include "services/CTableChoice.h"

namespace {
using BLACK_JACK::CTableMenu;
using BLACK_JACK::CTableRules;

class TableScreen : public table_test::TableTest {
protected:
    std::string Text(const std::string& uiPath) {
        engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
        auto* text = n ? n->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    CUITables* Screen() { return UIMANAGER::CUIManager::GetInstance().GetTables(); }
    void SitAt(size_t table) {
        Run("click tableplaque\nclick popups/tables/table" + std::to_string(table) +
            "\nclick popups/tables/sit");
        t.Step(2);
    }
    // A round of 100 on the shoe, stood to its end.
    void PlayARound(const std::string& shoe) {
        Run("shoe " + shoe + "\nclick betting/bet1/bet3");
        Run(Active("gameButton/dealregame") ? "click gameButton/dealregame" : "click gameButton/deal");
        ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
        t.StepSeconds(1);
        Run("click gameButton/stand");
        ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
        ASSERT_TRUE(UntilIdle());
        t.Step(3); // the statistics are written on the frames after the round
        Run("click gameButton/clearregame");
    }
};

TEST_F(TableScreen, SittingDownAppliesTheTableNamesItAndKeepsIt) {
    t.Step(2);
    EXPECT_EQ(Text("tableplaque/label"), "Table: This table");
    EXPECT_EQ(table->GetTableRules(), CTableRules::ThisTable());
    Run("click tableplaque");
    ASSERT_TRUE(Active("popups/tables"));
    EXPECT_EQ(Text("popups/tables/name"), "This table");
    EXPECT_EQ(Text("popups/tables/sit/label"), "Stay here");
    // Picking is not sitting: closing the screen changes nothing.
    Run("click popups/tables/table2\nclick popups/tables/closebtn");
    EXPECT_FALSE(Active("popups/tables"));
    EXPECT_EQ(table->GetTableRules(), CTableRules::ThisTable());
    EXPECT_FALSE(engine::SettingsStore::Current()->HasKey(CTableChoice::TABLE_KEY));

    SitAt(2);
    const CTableRules& six = CTableMenu::Tables()[2].rules;
    EXPECT_FALSE(Active("popups/tables"));
    EXPECT_EQ(table->GetTableRules(), six);
    EXPECT_EQ(Text("tableplaque/label"), "Table: " + CTableMenu::Tables()[2].name);
    EXPECT_EQ(CTableChoice::Stored(engine::SettingsStore::Current()), six);
    EXPECT_EQ(CRoundStats::GetInstance().GetTable(), six);

    // A rule stepped on the screen makes the player's own table; back to this table stores no key.
    Run("click tableplaque\nclick popups/tables/rule0\nclick popups/tables/sit");
    EXPECT_EQ(table->GetTableRules().decks, 8);
    EXPECT_EQ(Text("tableplaque/label"), std::string("Table: ") + CTableMenu::OWN_TABLE);
    SitAt(0);
    EXPECT_EQ(table->GetTableRules(), CTableRules::ThisTable());
    EXPECT_FALSE(engine::SettingsStore::Current()->HasKey(CTableChoice::TABLE_KEY));
}

// The felt's arc prints the payout and soft-17 rule of the table sat at, and only those.
TEST_F(TableScreen, TheFeltPrintsTheRulesOfTheTableSatAt) {
    const auto shown = [this] {
        std::string names;
        for (const char* name : {CFeltRules::PAYS_3_TO_2, CFeltRules::PAYS_6_TO_5, CFeltRules::STANDS_SOFT_17,
                                 CFeltRules::HITS_SOFT_17}) {
            const engine::Node* n = t.scene().Find(std::string("GameManager/table/felt/") + name);
            if (!n)
                return std::string("no ") + name;
            if (n->IsActiveInHierarchy())
                names += (names.empty() ? "" : " ") + std::string(name);
        }
        return names;
    };
    t.Step(2);
    EXPECT_EQ(shown(), "pays3to2 rules_s17");
    // By table: 2 is six decks H17 at 3:2, 5 the single deck 6:5 H17; then back to this table's own.
    for (const auto& [index, expected] : {std::pair<size_t, const char*>{5, "pays6to5 rules_h17"},
                                          {2, "pays3to2 rules_h17"},
                                          {0, "pays3to2 rules_s17"}}) {
        SitAt(index);
        EXPECT_EQ(shown(), expected) << CTableMenu::Tables()[index].name;
    }
}

// What the screen shows before the player sits down is what the coach works out for those rules.
TEST_F(TableScreen, TheReturnShownIsTheCoachs) {
    Run("click tableplaque");
    for (size_t i = 0; i < CTableMenu::Tables().size(); ++i) {
        Run("click popups/tables/table" + std::to_string(i));
        BLACK_JACK::CStrategyCoach coach(CTableMenu::Tables()[i].rules);
        EXPECT_EQ(Text("popups/tables/return"), CTableMenu::ReturnWords(coach.ExpectedReturn()))
            << CTableMenu::Tables()[i].name;
    }
    // The player's own: two decks, dealer hits soft 17, 6:5 (from the six-deck shoe).
    Run("click popups/tables/table1\nclick popups/tables/rule0\nclick popups/tables/rule0\nclick "
        "popups/tables/rule0"
        "\nclick popups/tables/rule1\nclick popups/tables/rule6");
    const CTableRules own = Screen()->GetPicked();
    EXPECT_EQ(own.ToText(), "decks=2 dealer=h17 double=any das=yes surrender=late splits=3 blackjack=6:5");
    EXPECT_EQ(Text("popups/tables/name"), CTableMenu::OWN_TABLE);
    EXPECT_EQ(Text("popups/tables/return"),
              CTableMenu::ReturnWords(BLACK_JACK::CStrategyCoach(own).ExpectedReturn()));
    EXPECT_EQ(Text("popups/tables/rule0/label"), "Two decks");
}

TEST_F(TableScreen, DuringARoundItStaysShutAndSaysWhy) {
    Run("shoe S10 D9 H7 C8\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    EXPECT_FALSE(table->CanChangeTable());
    Run("click tableplaque");
    EXPECT_FALSE(Active("popups/tables"));
    Run(std::string("expect msgbox Tablora | ") + CUITables::BETWEEN_ROUNDS);
    EXPECT_FALSE(table->SetTableRules(CTableMenu::Tables()[1].rules));
    EXPECT_EQ(table->GetTableRules(), CTableRules::ThisTable());
    Run("click popups/msgbox/okbtn\nclick gameButton/stand");
    ASSERT_TRUE(UntilIdle());
    // Between rounds again: it opens.
    Run("click gameButton/clearregame\nclick tableplaque");
    EXPECT_TRUE(Active("popups/tables"));
}

TEST_F(TableScreen, EachTableKeepsItsOwnStatistics) {
    CRoundStats& stats = CRoundStats::GetInstance();
    PlayARound("S10 D9 H7 C8"); // a push at this table
    ASSERT_EQ(stats.rounds, 1);
    SitAt(4);
    EXPECT_EQ(stats.rounds, 0) << "the double deck has no rounds yet";
    EXPECT_EQ(CUIStats::TitleText(), CTableMenu::Tables()[4].name + ": statistics, fairness and keys");
    PlayARound("S10 D9 HK C8"); // 20 against 17: a win
    EXPECT_EQ(stats.rounds, 1);
    EXPECT_EQ(stats.won, 1);
    Run("click top/menu_btn\nclick popups/setting/statsbtn");
    EXPECT_EQ(Text("popups/stats/title"), CUIStats::TitleText());
    Run("key back");
    SitAt(0);
    EXPECT_EQ(stats.rounds, 1);
    EXPECT_EQ(stats.pushed, 1) << "this table's own round";
    EXPECT_EQ(stats.won, 0);
    EXPECT_EQ(CUIStats::TitleText(), "This table: statistics, fairness and keys");
}

// T opens the screen, 1 to 7 step its rules, Space sits down; the back key closes it.
TEST_F(TableScreen, KeysPlayIt) {
    auto* keys = t.scene().Find("GameManager")->GetComponent<CKeyboardPlay>();
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->Press("t"));
    t.Step();
    ASSERT_TRUE(Active("popups/tables"));
    EXPECT_TRUE(keys->Press("1")) << "decks, not a chip under the screen";
    t.Step();
    EXPECT_TRUE(keys->Press("7"));
    t.Step();
    EXPECT_EQ(Screen()->GetPicked().decks, 2);
    EXPECT_EQ(Screen()->GetPicked().blackjack, CTableRules::Payout::SIX_TO_FIVE);
    EXPECT_EQ(table->GetBetUI() ? table->GetTotalBet() : 0, 0) << "no chip was bet";
    ASSERT_TRUE(keys->Press("space"));
    t.Step();
    EXPECT_FALSE(Active("popups/tables"));
    EXPECT_EQ(table->GetTableRules().decks, 2);
    ASSERT_TRUE(keys->Press("t"));
    t.Step();
    Run("key back");
    EXPECT_FALSE(Active("popups/tables"));
}

} // namespace
