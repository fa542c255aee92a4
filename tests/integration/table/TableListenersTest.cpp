// A watcher's listeners on the real table: each event reaches it once however often it attaches, only
// the events it asked for are listened to, and none reaches it once it has detached or is gone.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/table/CTableListeners.h"
#include "integration/table/TableFixture.h"

namespace {

struct Heard {
    int round = 0, settled = 0, action = 0;
};

class TableListeners : public table_test::TableTest {
protected:
    CTableListeners::Callbacks Counting(Heard& heard, bool withAction) {
        CTableListeners::Callbacks c;
        c.round = [&heard](int32_t) { ++heard.round; };
        c.settled = [&heard](const BLACK_JACK::CBlackJackRules::Settlement&) { ++heard.settled; };
        if (withAction)
            c.action = [&heard](int32_t) { ++heard.action; };
        return c;
    }
    // A lost round of 100 (the first on chips, then Rebet's layout), stood on.
    void PlayRound(const char* deal) {
        Run(std::string("shoe SK D9 S7 DK\n") + deal);
        for (int i = 0; i < 600 && !table->CanHit(); ++i)
            t.Step();
        Run("click gameButton/stand");
        ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
        ASSERT_TRUE(UntilIdle());
    }
};

TEST_F(TableListeners, EachEventReachesAWatcherOnceAndNoneAfterItIsGone) {
    const size_t roundBefore = table->RoundEvent().Count(), actionBefore = table->ActionChosen().Count();
    Heard both, roundOnly;
    std::optional<CTableListeners> a(std::in_place, Counting(both, true));
    CTableListeners b(Counting(roundOnly, false));
    ASSERT_EQ(a->Attach(), table);
    ASSERT_EQ(a->Attach(), table); // a watcher tries each frame: still one listener per event
    ASSERT_EQ(b.Attach(), table);
    EXPECT_EQ(table->RoundEvent().Count(), roundBefore + 2);
    EXPECT_EQ(table->ActionChosen().Count(), actionBefore + 1) << "b asked for no action events";

    PlayRound("click betting/bet1/bet3\nclick gameButton/deal");
    EXPECT_EQ(both.settled, 1);
    EXPECT_GT(both.round, 1);
    EXPECT_EQ(roundOnly.round, both.round);
    EXPECT_GE(both.action, 2) << "deal and stand";
    EXPECT_EQ(roundOnly.action, 0);

    a.reset(); // gone without a word: its destructor detaches
    b.Detach();
    EXPECT_FALSE(b);
    EXPECT_EQ(table->RoundEvent().Count(), roundBefore);
    EXPECT_EQ(table->ActionChosen().Count(), actionBefore);
    const Heard seen = roundOnly;
    PlayRound("click gameButton/rebet\nclick gameButton/dealregame");
    EXPECT_EQ(Credit(), 800) << "two rounds of 100 lost";
    EXPECT_EQ(roundOnly.round, seen.round);
    EXPECT_EQ(roundOnly.settled, seen.settled);
}

} // namespace
