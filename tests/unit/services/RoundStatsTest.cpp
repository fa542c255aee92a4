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
