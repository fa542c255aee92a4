// The table chosen, over restarts of the real binary (headless, its own settings file and seal): kept,
// sealed like the chips, a stored value that does not read falls back to this game's own table, and a
// saved game from before tables keeps its statistics as this table's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BLACK_JACK/CTableMenu.h"
#include "services/CTableChoice.h"
#include "support/RunCommand.h"
#include "support/TestDir.h"

namespace {
namespace fs = std::filesystem;
using BLACK_JACK::CTableMenu;

class TableChoiceRestart : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::make_unique<testing_support::TestDir>("tablechoice");
        dir = mDir->Path();
        fs::create_directories(dir / "data");
        WriteSettings({{"tac", 1}}); // a returning player: no terms dialog
    }
    testing_support::RunResult Tablora(const std::string& script) {
        const fs::path f = dir / "script.txt";
        std::ofstream(f) << "tick 2\n" << script;
        return testing_support::RunCommand(std::string(TABLORA_BINARY_DIR) +
                                           "/tablora --headless --data-dir " + (dir / "data").string() +
                                           " --script " + f.string());
    }
    nlohmann::json Settings() const {
        std::ifstream in(dir / "data" / "settings.json", std::ios::binary);
        return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    void WriteSettings(const nlohmann::json& j) const {
        std::ofstream(dir / "data" / "settings.json") << j.dump();
    }
    static std::string Plaque(size_t table) {
        return "expect text tableplaque/label Table: " + CTableMenu::Tables()[table].name + "\n";
    }
    static constexpr const char* SIT_AT_SIX =
        "click tableplaque\nclick popups/tables/table1\nclick popups/tables/sit\n";

    std::unique_ptr<testing_support::TestDir> mDir;
    fs::path dir;
};

TEST_F(TableChoiceRestart, TheTableChosenIsKeptOverARestart) {
    auto r =
        Tablora("expect text tableplaque/label Table: This table\n" + std::string(SIT_AT_SIX) + Plaque(1));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Settings().at("table"), CTableMenu::Tables()[1].rules.ToText());
    r = Tablora(Plaque(1) + "click tableplaque\nexpect text popups/tables/name " +
                CTableMenu::Tables()[1].name + "\nexpect text popups/tables/sit/label Stay here\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// The choice is sealed with the chips: an edit by hand is not believed, the game goes on from its copy.
TEST_F(TableChoiceRestart, AChoiceEditedByHandIsNotBelieved) {
    ASSERT_EQ(Tablora(SIT_AT_SIX).status, 0);
    nlohmann::json j = Settings();
    j["table"] = CTableMenu::Tables()[5].rules.ToText();
    WriteSettings(j);
    const auto r = Tablora(Plaque(1));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("does not match its seal"), std::string::npos) << r.output;
}

// A stored value that is no table offered: this game's own table, a notice, and the value kept aside at
// the next choice. (An unsealed file, as an earlier version wrote, so the value itself is what is read.)
TEST_F(TableChoiceRestart, AStoredValueThatDoesNotReadSitsAtThisTable) {
    const nlohmann::json bad[] = {
        "decks=7", "decks=6 split-aces=draw",
        "",        " decks=8",
        42,        "decks=1 dealer=s17 double=table das=no surrender=none splits=1 blackjack=3:2"};
    for (const nlohmann::json& value : bad) {
        SCOPED_TRACE(value.dump());
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        WriteSettings({{"tac", 1}, {"table", value}});
        const auto r = Tablora(
            std::string("expect msgbox Tablora | ") + CTableChoice::NOTICE +
            "\nexpect text tableplaque/label Table: This table\nclick popups/msgbox/okbtn\n" + SIT_AT_SIX);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("the stored table cannot be read"), std::string::npos) << r.output;
        const nlohmann::json after = Settings();
        EXPECT_EQ(after.value("table_unreadable", nlohmann::json()), value) << "kept aside, not lost";
        EXPECT_EQ(after.at("table"), CTableMenu::Tables()[1].rules.ToText());
    }
}

// A game saved before tables could be chosen: its seal still holds, its statistics are this table's, and
// rounds at another table are counted apart from them.
TEST_F(TableChoiceRestart, AnEarlierSavesStatisticsStayThisTables) {
    const fs::path earlier = fs::path(TABLORA_TEST_DATA) / "sealed_before_tables";
    for (const char* f : {"settings.json", "settings.json.copy"})
        fs::copy_file(earlier / f, dir / "data" / f, fs::copy_options::overwrite_existing);
    const nlohmann::json before = Settings();
    auto r = Tablora("expect text tableplaque/label Table: This table\n" + std::string(SIT_AT_SIX) +
                     "shoe S10 D9 HK C8\nclick betting/bet1/bet3\nclick gameButton/dealregame\nwait 6\n"
                     "click gameButton/stand\nwait 10\nexpect state GS_IDLE\nwait 1\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("saved game:"), std::string::npos) << "the earlier seal held:\n" << r.output;
    const nlohmann::json after = Settings();
    EXPECT_EQ(after.at("stats"), before.at("stats")) << "this table's round, as it was";
    const auto others = nlohmann::json::parse(after.at("stats_tables").get<std::string>());
    EXPECT_EQ(others.at(CTableMenu::Tables()[1].rules.ToText()).at("won"), 1);
    // Back at this table its one round is what the statistics show.
    r = Tablora(
        "click tableplaque\nclick popups/tables/table0\nclick popups/tables/sit\nclick top/menu_btn\n"
        "click popups/setting/statsbtn\nexpect text popups/stats/title This table: statistics, fairness "
        "and keys\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const auto stats = testing_support::RunCommand(std::string(TABLORA_BINARY_DIR) +
                                                   "/tablora --stats --data-dir " + (dir / "data").string());
    EXPECT_EQ(nlohmann::json::parse(stats.output).at("rounds"), 1) << stats.output;
}

} // namespace
