/*
 * Starts the game manager in a test scene and checks what its startup leaves behind: loaded user
 * data, a sound manager on its own node, and a terms canvas that is removed or kept according to
 * the stored flag.
 */
#include <gtest/gtest.h>

#include "game/CGameManager.h"
#include "services/CUserData.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "support/TestScene.h"
#include "unit/services/ServicesFixture.h"

namespace {

class GameStartTest : public services_test::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        NewUserData();
    }
    CGameManager* Start() {
        term = t.root()->CreateChild("TermCanvas");
        // The component is added between BeginLoading and EndLoading so that it has its terms
        // canvas before startup needs it.
        t.scene().BeginLoading();
        auto* gm = t.root()->CreateChild("GameManager")->AddComponent<CGameManager>();
        gm->SetCanvasTerm(term);
        t.scene().EndLoading();
        t.Step();
        return gm;
    }
    testing_support::TestScene t;
    engine::Node* term = nullptr;
};

TEST_F(GameStartTest, LoadsTheUserDataAddsTheSoundManagerAndReadsTheTermsFlag) {
    // Written before Start, because the flag is read during startup.
    Store().SetInt("tac", 1);
    CGameManager* gm = Start();
    EXPECT_TRUE(CUserData::GetInstance().IsInitialized());
    EXPECT_EQ(CUserData::GetInstance().GetTotalCredit(), 1000);
    ASSERT_NE(SOUND_MANAGER::CSoundManager::GetInstance(), nullptr);
    EXPECT_EQ(SOUND_MANAGER::CSoundManager::GetInstance()->GetNode(), gm->GetNode());
    EXPECT_EQ(t.scene().Find("/TermCanvas"), nullptr) << "accepted: the terms canvas goes";
    EXPECT_FALSE(gm->NeedsTermAndCondition());
}

// With no flag stored, the canvas must survive startup, since the dialog is still needed.
TEST_F(GameStartTest, TermsNotStoredMeansTheDialogIsStillToBeOpened) {
    CGameManager* gm = Start();
    EXPECT_NE(t.scene().Find("/TermCanvas"), nullptr);
    EXPECT_TRUE(gm->NeedsTermAndCondition());
}

} // namespace
