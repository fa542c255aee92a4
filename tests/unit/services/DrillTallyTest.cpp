// The drill's tally: the costliest mistakes kept in order, the stored form read back and anything it could
// not have written refused, and the tally sealed with the game (it survives a restart, an edited one is
// not believed).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BLACK_JACK/CCardNames.h"
#include "BLACK_JACK/CStrategyCoach.h"
#include "services/CDrillTally.h"
#include "services/CSaveSeal.h"
#include "unit/services/ServicesFixture.h"

namespace {
using BLACK_JACK::CStrategyCoach;

CDrillTally::Mistake Mistake(double cost, const char* hand = "S10 H6") {
    CDrillTally::Mistake m;
    std::string error;
    EXPECT_TRUE(BLACK_JACK::CCardNames::Parse(hand, m.hand, error)) << error;
    m.dealerUp = BLACK_JACK::CCardNames::CodeOf("DK");
    m.choice = CStrategyCoach::ACTION_HIT;
    m.best = CStrategyCoach::ACTION_SURRENDER;
    m.cost = cost;
    return m;
}

CDrillTally Played() {
    CDrillTally t;
    const double costs[] = {0.1, 0.5, 0.3, 0.5, 0.05, 0.9, 0.2};
    for (size_t i = 0; i < std::size(costs); ++i)
        t.Add(static_cast<int32_t>(i % 3), false, Mistake(costs[i], i == 3 ? "C9 H7" : "S10 H6"));
    t.Add(0, true, {});
    t.Add(2, true, {});
    return t;
}

TEST(DrillTally, KeepsTheFiveCostliestMostCostlyFirst) {
    const CDrillTally t = Played();
    ASSERT_EQ(t.costliest.size(), CDrillTally::COSTLIEST_KEPT);
    const double kept[] = {0.9, 0.5, 0.5, 0.3, 0.2};
    for (size_t i = 0; i < std::size(kept); ++i)
        EXPECT_DOUBLE_EQ(t.costliest[i].cost, kept[i]) << i;
    // Of equal costs the earlier stays first.
    EXPECT_EQ(BLACK_JACK::CCardNames::Join(t.costliest[1].hand), "S10 H6");
    EXPECT_EQ(BLACK_JACK::CCardNames::Join(t.costliest[2].hand), "C9 H7");
    EXPECT_EQ(t.decisions, (std::array<int64_t, 3>{4, 2, 3}));
    EXPECT_EQ(t.right, (std::array<int64_t, 3>{1, 0, 1}));
    EXPECT_LT(CDrillTally().Accuracy(), 0);
}

TEST(DrillTally, ReadsBackItsOwnFormAndRefusesWhatItCouldNotHaveWritten) {
    CDrillTally back;
    std::string reason;
    ASSERT_TRUE(CDrillTally::FromJson(Played().ToJson(), back, reason)) << reason;
    EXPECT_EQ(back.ToJson(), Played().ToJson());
    EXPECT_EQ(back.costliest, Played().costliest);
    const std::string mistake =
        R"({"hand":["S10","H6"],"up":"DK","choice":"hit","best":"surrender","cost":0.2})";
    const std::string bad[] = {
        R"([1])",
        R"({"hard":[3,4]})", // more right than decided
        R"({"soft":[-1,0]})",
        R"({"pairs":[2]})",
        R"({"hard":[1,0],"costliest":[)" + mistake + "," + mistake + "]}", // more kept than made
        R"({"hard":[9,0],"costliest":[{"hand":["S10","X"],"up":"DK","choice":"hit","best":"stand","cost":0.2}]})",
        R"({"hard":[9,0],"costliest":[{"hand":["S10","H6"],"up":"DK","choice":"hit","best":"hit","cost":0.2}]})",
        R"({"hard":[9,0],"costliest":[{"hand":["S10","H6"],"up":"DK","choice":"hit","best":"stand","cost":7}]})",
        R"({"hard":[9,0],"costliest":[{"hand":["S10","H6"],"up":"DK","choice":"hit","best":"stand","cost":0.1},)" +
            mistake + "]}", // out of order
    };
    for (const std::string& text : bad) {
        CDrillTally out = Played();
        EXPECT_FALSE(CDrillTally::FromJson(text, out, reason)) << text;
        EXPECT_EQ(out.ToJson(), Played().ToJson()) << "left as it was";
    }
}

// A stored tally that does not read is kept aside as it was; the credit is not touched.
TEST(DrillTally, ADamagedTallyIsKeptAside) {
    testing_support::TestDir dir("drill");
    engine::SettingsStore store(dir.Path().string());
    ASSERT_TRUE(store.SetString("uc", "enciphered-credit"));
    ASSERT_TRUE(store.SetString(CDrillTally::STORE_KEY, R"({"hard":[3,4]})"));
    CDrillTally t = Played();
    t.Load(&store);
    EXPECT_EQ(t.Decisions(), 0);
    EXPECT_EQ(store.GetString("drill.damaged"), R"({"hard":[3,4]})");
    EXPECT_FALSE(store.HasKey(CDrillTally::STORE_KEY));
    EXPECT_EQ(store.GetString("uc"), "enciphered-credit");
}

using DrillTallySealTest = services_test::UserDataTest;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets the stored tally's first count to a larger one in a file of the store, as an editor would.
void Forge(const std::filesystem::path& file) {
    auto j = nlohmann::json::parse(ReadFile(file));
    auto tally = nlohmann::json::parse(j["drill"].get<std::string>());
    tally["hard"] = {500, 500};
    j["drill"] = tally.dump();
    std::ofstream(file, std::ios::trunc | std::ios::binary) << j.dump();
}

TEST_F(DrillTallySealTest, SurvivesARestartAndAnEditedTallyIsNotBelieved) {
    Restart(1);
    ASSERT_TRUE(Played().Save(&Store()));
    CloseStore();
    ASSERT_NE(ReadFile(Dir() / "settings.json").find("\"drill\""), std::string::npos);

    CUserData& again = Restart(2);
    EXPECT_EQ(again.GetRecordTrust(), CSaveSeal::Trust::Sealed);
    CDrillTally back;
    back.Load(&Store());
    EXPECT_EQ(back.ToJson(), Played().ToJson());
    CloseStore();

    // The settings file edited: the copy's tally stands.
    Forge(Dir() / "settings.json");
    CUserData& edited = Restart(3);
    EXPECT_EQ(edited.GetRecordTrust(), CSaveSeal::Trust::FromCopy);
    back.Load(&Store());
    EXPECT_EQ(back.ToJson(), Played().ToJson());
    ASSERT_TRUE(edited.Save());
    CloseStore();

    // Both copies edited: no tally is believed, the credit stays.
    Forge(Dir() / "settings.json");
    Forge(Dir() / "settings.json.copy");
    CUserData& both = Restart(4);
    EXPECT_EQ(both.GetRecordTrust(), CSaveSeal::Trust::StartedOver);
    back.Load(&Store());
    EXPECT_EQ(back.Decisions(), 0);
    EXPECT_EQ(both.GetTotalCredit(), 1000);
}

} // namespace
