// The terms dialog on a first launch: blocks the table until both boxes are ticked and OK pressed.
#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "unit/popups/PopupFixture.h"

namespace {
using popups_test::PopupTest;

// The dialog is up after each SetUp, and a test reaches it by absolute path because it hangs under
// its own canvas.
class TermTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        StartTable(false); // an empty data folder
        // One frame runs before a test body looks for the dialog or taps it.
        t->Step();
    }
    // Tap cannot answer this: it returns true even on an OK that is not interactable, so the
    // button's own flag is read.
    bool OkUsable() {
        return Find("/TermCanvas/term/ok_btn")->GetComponent<engine::Button>()->IsInteractable();
    }
    bool Ticked(const std::string& box) {
        return Find("/TermCanvas/term/" + box)->GetComponent<engine::Toggle>()->IsOn();
    }
};

TEST_F(TermTest, FirstLaunchShowsTheDialogAndTheTableCannotBePlayedUntilAccepted) {
    ASSERT_TRUE(Shown("/TermCanvas/term"));
    EXPECT_FALSE(Tap("top/buy_btn")) << "the dialog covers the table";
    EXPECT_FALSE(Tap("top/menu_btn"));
    EXPECT_FALSE(OkUsable());

    ASSERT_TRUE(Tap("/TermCanvas/term/checkTerm"));
    EXPECT_FALSE(OkUsable()) << "one box is not enough";
    ASSERT_TRUE(Tap("/TermCanvas/term/checkCondition"));
    EXPECT_TRUE(OkUsable());
    // A second tap flips the box back, which leaves only checkCondition ticked for the refused OK
    // below.
    ASSERT_TRUE(Tap("/TermCanvas/term/checkTerm"));
    EXPECT_FALSE(OkUsable()) << "unticking either makes OK unusable again";
    ASSERT_TRUE(Tap("/TermCanvas/term/ok_btn"));
    EXPECT_FALSE(Store().HasKey("tac")) << "an unusable OK does nothing";
    EXPECT_TRUE(Shown("/TermCanvas/term"));
    ASSERT_TRUE(Tap("/TermCanvas/term/checkTerm"));

    ASSERT_TRUE(Tap("/TermCanvas/term/ok_btn"));
    EXPECT_EQ(Store().GetInt("tac"), 1) << "stored at once";
    EXPECT_EQ(Find("/TermCanvas"), nullptr);
    EXPECT_TRUE(Tap("top/menu_btn")) << "the table is free";

    // The restart keeps the stored tac of 1; five frames give a late dialog time to appear.
    RestartTable();
    t->Step(5);
    EXPECT_EQ(Find("/TermCanvas"), nullptr) << "the next launch shows no dialog";
}

// One box is ticked and the other left alone, so a view button that sets or clears a tick is
// noticed either way. The addresses are compared in the order of the taps.
TEST_F(TermTest, ViewButtonsOpenTheTwoPagesAndLeaveTheTicks) {
    ASSERT_TRUE(Tap("/TermCanvas/term/checkTerm"));
    ASSERT_TRUE(Tap("/TermCanvas/term/Term/Viewport/Content/Button"));
    ASSERT_TRUE(Tap("/TermCanvas/term/Condition/Viewport/Content/Button"));
    EXPECT_EQ(urls->GetOpenedUrls(), (std::vector<std::string>{"https://terms.tablora.test/quenlo/terms",
                                                               "https://terms.tablora.test/quenlo/privacy"}));
    EXPECT_TRUE(Ticked("checkTerm"));
    EXPECT_FALSE(Ticked("checkCondition"));
    EXPECT_EQ(Find("/TermCanvas/term/notice")->GetComponent<engine::Text>()->GetText(), "");
}

// The browser is made to fail before the tap, since the notice is filled in by the failed opening
// and stays empty after a successful one.
TEST_F(TermTest, WithoutABrowserTheDialogShowsTheAddress) {
    urls->SetWorks(false);
    ASSERT_TRUE(Tap("/TermCanvas/term/Condition/Viewport/Content/Button"));
    EXPECT_EQ(Find("/TermCanvas/term/notice")->GetComponent<engine::Text>()->GetText(),
              "No web browser could be opened. The page is at\nhttps://terms.tablora.test/quenlo/privacy");
}

} // namespace
