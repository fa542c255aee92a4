#include "engine/store/SettingsStore.h"
#include "services/CFairnessLog.h"
#include "services/CRoundStats.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {
using testing_support::TestDir;

CRoundStats Played() {
    CRoundStats s;
    s.AddRound({.net = 150, .blackjack = true});
    s.AddRound({.net = -200, .insuranceBought = true});
    s.AddRound({.net = 0, .insuranceBought = true, .insurancePaid = true});
    s.AddRound({.net = 400, .doublesWon = 1});
    s.AddRound({.net = 200, .splitsWon = 2});
    s.AddDecision(true);
    s.AddDecision(false);
    s.AddDecision(true);
    s.AddDecision(true);
    return s;
}

TEST(RoundStatsTest, CountsRounds) {
    const CRoundStats s = Played();
    EXPECT_EQ(s.rounds, 5);
    EXPECT_EQ(s.won, 3);
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.pushed, 1);
    EXPECT_EQ(s.blackjacks, 1);
    EXPECT_EQ(s.doublesWon, 1);
    EXPECT_EQ(s.splitsWon, 2);
    EXPECT_EQ(s.insuranceBought, 2);
    EXPECT_EQ(s.insurancePaid, 1);
    EXPECT_EQ(s.largestWin, 400);
    EXPECT_DOUBLE_EQ(s.CoachAccuracy(), 0.75);
    EXPECT_EQ(CRoundStats().CoachAccuracy(), -1.0);
    const auto j = nlohmann::json::parse(s.ToJson());
    EXPECT_EQ(j["coach_accuracy"], 0.75);
    EXPECT_EQ(j["net_last_100"], (std::vector<int64_t>{150, -200, 0, 400, 200}));
    EXPECT_TRUE(nlohmann::json::parse(CRoundStats().ToJson())["coach_accuracy"].is_null());
}

TEST(RoundStatsTest, KeepsTheLastHundredRounds) {
    CRoundStats s;
    for (int i = 0; i < 130; ++i)
        s.AddRound({.net = i});
    ASSERT_EQ(s.net.size(), CRoundStats::NET_HISTORY);
    EXPECT_EQ(s.net.front(), 30);
    EXPECT_EQ(s.net.back(), 129);
    EXPECT_EQ(s.rounds, 130);
}

TEST(RoundStatsTest, SurvivesARestart) {
    TestDir dir("stats");
    {
        engine::SettingsStore store(dir.Path().string());
        ASSERT_TRUE(Played().Save(&store));
    }
    engine::SettingsStore store(dir.Path().string());
    CRoundStats back;
    back.Load(&store);
    EXPECT_EQ(back.ToJson(), Played().ToJson());
}

// A damaged record reads as empty, is kept aside as it was, and leaves every other key alone.
TEST(RoundStatsTest, ADamagedRecordIsKeptAsideAndTheCreditIsUntouched) {
    const std::string damaged[] = {
        "{\"rounds\": 3, \"won\": 1",                              // cut short
        "[1, 2]",                                                  // not an object
        "{\"rounds\": 2, \"won\": 1, \"lost\": 0, \"pushed\": 0}", // does not add up
        "{\"rounds\": -1}",                                        // not a count
        "{\"net_last_100\": [1, \"x\"]}",                          // not numbers
    };
    for (const std::string& bad : damaged) {
        TestDir dir("stats");
        {
            engine::SettingsStore store(dir.Path().string());
            ASSERT_TRUE(store.SetString("uc", "enciphered-credit"));
            ASSERT_TRUE(store.SetString(CRoundStats::STORE_KEY, bad));
            ASSERT_TRUE(store.SetString("stats.damaged", "an older one"));
        }
        engine::SettingsStore store(dir.Path().string());
        CRoundStats s = Played();
        s.Load(&store);
        EXPECT_EQ(s.rounds, 0) << bad;
        EXPECT_TRUE(s.net.empty());
        EXPECT_EQ(store.GetString("stats.damaged.1"), bad);
        EXPECT_EQ(store.GetString("stats.damaged"), "an older one");
        EXPECT_EQ(store.GetString("uc"), "enciphered-credit");
        EXPECT_FALSE(store.HasKey(CRoundStats::STORE_KEY));
    }
    // Another type of value under the key is damaged too.
    TestDir dir("stats");
    engine::SettingsStore store(dir.Path().string());
    ASSERT_TRUE(store.SetInt(CRoundStats::STORE_KEY, 7));
    CRoundStats s;
    s.Load(&store);
    EXPECT_EQ(store.GetString("stats.damaged"), "7");
}

// Each table keeps its own record: this game's own where the statistics always were, every other in one
// object by the table's text form.
TEST(RoundStatsTest, EachTableKeepsItsOwnRecord) {
    TestDir dir("stats");
    BLACK_JACK::CTableRules six, eight;
    std::string error;
    ASSERT_TRUE(BLACK_JACK::CTableRules::Parse("decks=6 surrender=late", six, error));
    ASSERT_TRUE(BLACK_JACK::CTableRules::Parse("decks=8", eight, error));
    {
        engine::SettingsStore store(dir.Path().string());
        ASSERT_TRUE(Played().Save(&store));
        CRoundStats s;
        s.SetTable(six);
        s.AddRound({.net = -10});
        ASSERT_TRUE(s.Save(&store));
        s.SetTable(eight);
        s.Load(&store);
        EXPECT_EQ(s.rounds, 0) << "a table not played yet starts empty";
        s.AddRound({.net = 25});
        s.AddRound({.net = 5});
        ASSERT_TRUE(s.Save(&store));
    }
    engine::SettingsStore store(dir.Path().string());
    EXPECT_EQ(store.GetString(CRoundStats::STORE_KEY), Played().ToJson()) << "this table's, as before";
    const auto others = nlohmann::json::parse(store.GetString(CRoundStats::TABLES_KEY));
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others.at(six.ToText()).at("rounds"), 1);
    CRoundStats s;
    s.Load(&store);
    EXPECT_EQ(s.ToJson(), Played().ToJson());
    s.SetTable(eight);
    s.Load(&store);
    EXPECT_EQ(s.net, (std::deque<int64_t>{25, 5}));
    s.SetTable(six);
    s.Load(&store);
    EXPECT_EQ(s.net, (std::deque<int64_t>{-10}));
    s.Clear();
    EXPECT_EQ(s.GetTable(), six) << "clearing the counts keeps the table";
}

// One table's record that does not read goes aside alone; a whole object that does not read goes aside
// whole. This table's record is touched by neither.
TEST(RoundStatsTest, ADamagedRecordOfAnotherTableGoesAsideAlone) {
    BLACK_JACK::CTableRules six, two;
    std::string error;
    ASSERT_TRUE(BLACK_JACK::CTableRules::Parse("decks=6", six, error));
    ASSERT_TRUE(BLACK_JACK::CTableRules::Parse("decks=2", two, error));
    const std::string good = R"({"rounds": 1, "pushed": 1, "net_last_100": [0]})";
    const std::string bad = R"({"rounds": 3})";
    {
        TestDir dir("stats");
        engine::SettingsStore store(dir.Path().string());
        ASSERT_TRUE(store.SetString(CRoundStats::STORE_KEY, Played().ToJson()));
        ASSERT_TRUE(store.SetString(CRoundStats::TABLES_KEY, "{\"" + six.ToText() + "\": " + bad + ", \"" +
                                                                 two.ToText() + "\": " + good + "}"));
        CRoundStats s;
        s.SetTable(six);
        s.Load(&store);
        EXPECT_EQ(s.rounds, 0);
        EXPECT_EQ(nlohmann::json::parse(store.GetString("stats_tables.damaged")), nlohmann::json::parse(bad));
        const auto rest = nlohmann::json::parse(store.GetString(CRoundStats::TABLES_KEY));
        EXPECT_EQ(rest.size(), 1u);
        s.SetTable(two);
        s.Load(&store);
        EXPECT_EQ(s.rounds, 1);
        EXPECT_EQ(store.GetString(CRoundStats::STORE_KEY), Played().ToJson());
    }
    for (const std::string& whole : {std::string("[1, 2]"), std::string("{\"cut short")}) {
        TestDir dir("stats");
        engine::SettingsStore store(dir.Path().string());
        ASSERT_TRUE(store.SetString(CRoundStats::TABLES_KEY, whole));
        CRoundStats s;
        s.SetTable(six);
        s.Load(&store);
        EXPECT_EQ(s.rounds, 0);
        EXPECT_EQ(store.GetString("stats_tables.damaged"), whole);
        EXPECT_FALSE(store.HasKey(CRoundStats::TABLES_KEY));
        s.AddRound({.net = 5});
        ASSERT_TRUE(s.Save(&store));
        EXPECT_EQ(nlohmann::json::parse(store.GetString(CRoundStats::TABLES_KEY)).size(), 1u);
    }
}

TEST(FairnessLogTest, KeepsTheLastRecordsOldestFirst) {
    TestDir dir("fairness");
    engine::SettingsStore store(dir.Path().string());
    EXPECT_TRUE(CFairnessLog::Read(&store).empty());
    for (size_t i = 0; i < CFairnessLog::MAX_RECORDS + 3; ++i)
        ASSERT_TRUE(CFairnessLog::Append(&store, "v1 record " + std::to_string(i)));
    const auto lines = CFairnessLog::Read(&store);
    ASSERT_EQ(lines.size(), CFairnessLog::MAX_RECORDS);
    EXPECT_EQ(lines.front(), "v1 record 3");
    EXPECT_EQ(lines.back(), "v1 record " + std::to_string(CFairnessLog::MAX_RECORDS + 2));
}
} // namespace
