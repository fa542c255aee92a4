#pragma once
// The real table, headless: the scene of assets/scenes/table.json on a manual clock, the game's start-up
// (settings store in a per-test folder, script commands), the terms already accepted, and stand-ins for
// the insurance popup and the shop that record what the table asks of them. Scripts run in-process the
// way the binary runs them: one frame step, then the script's tick.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BLACK_JACK/CBlackJackGame.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Node.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/CRandomUtil.h"
#include "game/CGameSession.h"
#include "game/table/CBlackJack.h"
#include "game/table/presentation/CCardClip.h"
#include "services/CUserData.h"
#include "services/UIMANAGER/CUIManager.h"
#include "support/TestDir.h"
#include "support/TestScene.h"

namespace table_test {

// What the table asked of the popups.
struct PopupLog {
    int shopOpened = 0;
    int insuranceOffers = 0;
    int64_t insuranceCost = 0;
    std::vector<int32_t> insuranceCards;
    std::function<void(bool)> pendingAnswer;
};

struct FakeInsurance : engine::Component {
    PopupLog* log = nullptr;
    void OpenPopup(int64_t credit, int32_t card1, int32_t card2, const UIMANAGER::CardSprites& cards,
                   std::function<void(bool)> callback) {
        ++log->insuranceOffers;
        log->insuranceCost = credit;
        log->insuranceCards = {card1, card2};
        EXPECT_EQ(cards.size(), 53u);
        log->pendingAnswer = std::move(callback);
    }
    void Close() {}
    void Show(bool) {}
};

struct FakeShop : engine::Component {
    PopupLog* log = nullptr;
    void Open() { ++log->shopOpened; }
    void Close() {}
    void Show(bool) {}
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::make_unique<testing_support::TestDir>("table");
        mSession.emplace(GameStartup{mDir->Path().string(), &script});
        CRandomUtil::Testing::Seed(Seed());
        engine::SettingsStore::Current()->SetInt("tac", 1); // terms accepted: no terms dialog
        ASSERT_TRUE(engine::SceneLoader::LoadScene(std::string("scenes/table"), t.scene(), t.resources()));
        auto* popups = t.root()->CreateChild("fakePopups");
        insurance = popups->AddComponent<FakeInsurance>();
        insurance->log = &popupLog;
        shop = popups->AddComponent<FakeShop>();
        shop->log = &popupLog;
        auto& ui = UIMANAGER::CUIManager::GetInstance();
        ui.SetInsurance(insurance);
        ui.SetShop(shop);
        t.Step(2);
        table = CBlackJack::GetInstance();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->IsInit());
    }
    void TearDown() override {
        auto& ui = UIMANAGER::CUIManager::GetInstance();
        ui.SetInsurance(nullptr);
        ui.SetShop(nullptr);
        mSession.reset();
    }
    virtual uint32_t Seed() const { return 12345; }

    // Runs script lines to the end; fails the test with the script's reason.
    void Run(const std::string& text, int maxFrames = 60 * 120) {
        engine::ScriptRunner& runner = script;
        runner.LoadText(text);
        for (int i = 0; i < maxFrames; ++i) {
            t.Step();
            const auto s = runner.Tick(t.scene(), nullptr);
            if (s == engine::ScriptRunner::Status::Failed) {
                ADD_FAILURE() << runner.GetFailure() << "\n" << text;
                return;
            }
            if (s == engine::ScriptRunner::Status::Passed)
                return;
        }
        ADD_FAILURE() << "script did not finish";
    }
    // Frames until the table is in this state (false after maxSeconds).
    bool UntilState(int32_t state, double maxSeconds = 20) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (table->GetGameStatus() == state)
                return true;
            t.Step();
        }
        return table->GetGameStatus() == state;
    }
    // Frames until the table is idle again (false after maxSeconds).
    bool UntilIdle(double maxSeconds = 30) { return UntilState(CBlackJack::GS_IDLE, maxSeconds); }
    // The player may act again: the button is shown and interactable (false after maxSeconds).
    bool UntilInteractable(const std::string& uiPath, double maxSeconds = 5) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
            auto* sel = n ? n->GetComponent<engine::Selectable>() : nullptr;
            if (sel && n->IsActiveInHierarchy() && sel->IsInteractable())
                return true;
            t.Step();
        }
        return false;
    }
    // The text of a node's Text component, or "<none>".
    std::string Text(const std::string& uiPath) {
        engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
        auto* text = n ? n->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    bool Active(const std::string& uiPath) {
        engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
        return n && n->IsActiveInHierarchy();
    }
    int64_t Credit() const { return CUserData::GetInstance().GetTotalCredit(); }

    std::unique_ptr<testing_support::TestDir> mDir;
    std::optional<CGameSession> mSession;
    testing_support::TestScene t;
    engine::ScriptRunner script; // with the game's commands (expect credit, expect state, shoe, ...)
    PopupLog popupLog;
    FakeInsurance* insurance = nullptr;
    FakeShop* shop = nullptr;
    CBlackJack* table = nullptr;
};

} // namespace table_test
