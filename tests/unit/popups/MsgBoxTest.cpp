// The message box and the quit question on the back key, in the table scene.
#include <gtest/gtest.h>

#include "unit/popups/PopupFixture.h"

namespace {
using popups_test::PopupTest;

class MsgBoxTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        StartTable();
    }
    UIMANAGER::CUIManager& ui() { return UIMANAGER::CUIManager::GetInstance(); }
};

TEST_F(MsgBoxTest, ASecondOpenReplacesTextsButtonsAndCallback) {
    int first = 0, second = 0;
    ui().OpenSelectMsgBox("One", "First?", [&](bool) { ++first; });
    EXPECT_TRUE(Shown("popups/msgbox/yesbtn"));
    EXPECT_FALSE(Shown("popups/msgbox/okbtn"));
    ui().OpenSelectMsgBox("Two", "Second?", [&](bool yes) { second += yes ? 1 : 100; });
    EXPECT_TRUE(MsgBoxShows("Two", "Second?"));
    ASSERT_TRUE(Tap("popups/msgbox/yesbtn"));
    EXPECT_EQ(first, 0) << "the replaced question is never answered";
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(MsgBox()->IsShown());

    // A notice after a question: OK only, and no callback left to call.
    ui().OpenSelectMsgBox("Q", "?", [&](bool) { ++first; });
    ui().OpenMsgBox("Shop", "Line one\nline two");
    EXPECT_TRUE(MsgBoxShows("Shop", "Line one\nline two"));
    EXPECT_FALSE(Shown("popups/msgbox/yesbtn"));
    EXPECT_FALSE(Shown("popups/msgbox/nobtn"));
    ASSERT_TRUE(Tap("popups/msgbox/okbtn"));
    EXPECT_FALSE(MsgBox()->IsShown());
    EXPECT_EQ(first, 0);
}

TEST_F(MsgBoxTest, CloseAndHomeHideAQuestionWithoutAnswering) {
    int answers = 0;
    ui().OpenSelectMsgBox("Q", "?", [&](bool) { ++answers; });
    MsgBox()->Close();
    EXPECT_FALSE(MsgBox()->IsShown());
    ui().OpenSelectMsgBox("Q", "?", [&](bool) { ++answers; });
    ASSERT_TRUE(Tap("top/home_btn")) << "the top bar stays usable above a popup";
    EXPECT_FALSE(MsgBox()->IsShown());
    EXPECT_EQ(answers, 0);
}

TEST_F(MsgBoxTest, BackKeyAsksToQuitNoLeavesTheGameYesQuits) {
    t->scene().QueueBackKey();
    t->Step();
    EXPECT_TRUE(MsgBoxShows("Tablora", "Do you want to quit?"));
    // Again while shown: the key closes the question, answering nothing; a third asks again.
    t->scene().QueueBackKey();
    t->Step();
    EXPECT_FALSE(MsgBox()->IsShown());
    EXPECT_FALSE(t->scene().IsQuitRequested());
    t->scene().QueueBackKey();
    t->Step();
    EXPECT_TRUE(MsgBoxShows("Tablora", "Do you want to quit?"));
    ASSERT_TRUE(Tap("popups/msgbox/nobtn"));
    EXPECT_FALSE(MsgBox()->IsShown());
    EXPECT_FALSE(t->scene().IsQuitRequested());
    t->Step(30);
    EXPECT_FALSE(t->scene().IsQuitRequested());

    t->scene().QueueBackKey();
    t->Step();
    ASSERT_TRUE(Tap("popups/msgbox/yesbtn"));
    EXPECT_TRUE(t->scene().IsQuitRequested());
}

TEST_F(MsgBoxTest, ShownAboveAnOpenPopup) {
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Shown("popups/setting"));
    ui().OpenMsgBox("Support", "Network error!");
    EXPECT_TRUE(Tap("popups/msgbox/okbtn")) << "the box takes the tap, not the panel under it";
    EXPECT_TRUE(Shown("popups/setting"));
}

// The quit question during the terms dialog: drawn above it, and home again once answered.
class MsgBoxOverTermsTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        StartTable(false);
        t->Step();
    }
};

TEST_F(MsgBoxOverTermsTest, QuitQuestionShowsAboveTheTermsDialog) {
    ASSERT_TRUE(Shown("/TermCanvas/term"));
    t->scene().QueueBackKey();
    t->Step();
    EXPECT_TRUE(MsgBoxShows("Tablora", "Do you want to quit?"));
    ASSERT_TRUE(Tap("/TermCanvas/msgbox/nobtn"));
    EXPECT_TRUE(Shown("/TermCanvas/term"));
    EXPECT_NE(Find("popups/msgbox"), nullptr) << "back under the popups";
    EXPECT_FALSE(t->scene().IsQuitRequested());
}

} // namespace
