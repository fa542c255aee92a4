#pragma once
// The real table scene, headless on the manual clock, with the popups from their templates: a fresh
// settings store per test (restartable as a new process would), a scripted purchase store and a recording
// URL opener. Taps go through the real hit-testing, so a covered control cannot be tapped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/headless/HeadlessUrlOpener.h"
#include "engine/iap/ScriptedStore.h"
#include "engine/iap/StoreCatalog.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/popups/CUIMsgBox.h"
#include "services/CUserData.h"
#include "services/UIMANAGER/CUIManager.h"
#include "support/TestScene.h"
#include "unit/services/ServicesFixture.h"

namespace popups_test {

class PopupTest : public services_test::UserDataTest {
protected:
    void SetUp() override {
        UserDataTest::SetUp();
        NewUserData();
    }
    void TearDown() override {
        StopTable();
        UserDataTest::TearDown();
    }

    // Builds the platform (before the scene: the purchase manager finds the store at its creation), loads
    // the table and runs the first frame, in which the game manager starts everything.
    void StartTable(bool termsAccepted = true) {
        if (termsAccepted)
            Store().SetInt("tac", 1);
        t = std::make_unique<testing_support::TestScene>();
        RegisterGameComponents();
        platform = std::make_unique<engine::Platform>();
        std::string why;
        auto products = engine::StoreCatalog::Load("store/products", why);
        EXPECT_TRUE(products) << why;
        auto s =
            std::make_unique<engine::ScriptedStore>(products ? *products : std::vector<engine::IapProduct>{});
        store = s.get();
        ConfigureStore(*store);
        platform->SetPurchaseService(std::move(s));
        auto u = std::make_unique<engine::HeadlessUrlOpener>();
        urls = u.get();
        platform->SetUrlOpener(std::move(u));
        platform->Settings().termsHost = "terms.tablora.test";
        ConfigurePlatform(*platform);
        engine::Platform::SetCurrent(platform.get());
        platform->AttachTo(t->scene());
        ASSERT_TRUE(engine::SceneLoader::LoadScene(std::string("scenes/table"), t->scene(), t->resources()));
        t->Step();
    }
    void StopTable() {
        if (platform)
            platform->Detach();
        t.reset();
        engine::Platform::SetCurrent(nullptr);
        platform.reset();
        store = nullptr;
        urls = nullptr;
    }
    // A new process on the same data folder.
    void RestartTable() {
        StopTable();
        OpenStore();
        NewUserData();
        StartTable(false);
    }
    // Hooks for a test's own store and platform set-up, run before the scene exists.
    virtual void ConfigureStore(engine::ScriptedStore&) {}
    virtual void ConfigurePlatform(engine::Platform&) {}

    engine::Node* Find(const std::string& path) {
        return path.front() == '/' ? t->scene().Find(path) : t->scene().Find("/UICanvas/" + path);
    }
    bool Shown(const std::string& path) {
        engine::Node* n = Find(path);
        return n && n->IsActiveInHierarchy();
    }
    // A tap at the control's centre, through the hit-testing, then one frame. Fails the test when the
    // control is hidden or covered.
    ::testing::AssertionResult Tap(const std::string& path) {
        engine::Node* n = Find(path);
        if (!n || !n->IsActiveInHierarchy())
            return ::testing::AssertionFailure() << path << " is not shown";
        const engine::Vec2 screen = t->scene().WorldToScreen(n->GetWorldPosition());
        const auto hit = t->scene().HitTest(screen);
        if (!hit.target || hit.target->GetNode() != n)
            return ::testing::AssertionFailure()
                   << path << " is covered by " << (hit.node ? hit.node->GetPath() : std::string("nothing"));
        t->scene().QueuePointerDown(screen);
        t->scene().QueuePointerUp(screen);
        t->Step();
        return ::testing::AssertionSuccess();
    }
    void Type(const std::string& path, const std::string& text) {
        auto* field = Find(path)->GetComponent<engine::InputField>();
        ASSERT_NE(field, nullptr) << path;
        field->SetText("");
        field->OnTextInput(text);
    }
    CUIMsgBox* MsgBox() { return UIMANAGER::CUIManager::GetInstance().GetMsgBox(); }
    // The message box is shown with these texts.
    ::testing::AssertionResult MsgBoxShows(const std::string& title, const std::string& msg) {
        CUIMsgBox* box = MsgBox();
        if (!box || !box->IsShown())
            return ::testing::AssertionFailure() << "the message box is not shown";
        if (box->GetTitle() != title || box->GetMessage() != msg)
            return ::testing::AssertionFailure()
                   << "it shows " << box->GetTitle() << " | " << box->GetMessage();
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<testing_support::TestScene> t;
    std::unique_ptr<engine::Platform> platform;
    engine::ScriptedStore* store = nullptr;
    engine::HeadlessUrlOpener* urls = nullptr;
};

} // namespace popups_test
