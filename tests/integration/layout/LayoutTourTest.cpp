// Nothing on top of each other: the real table plays a scripted tour headless (every popup, the table
// screen, the store's sheet, the zero-credit panel, each kind of result, the coach's note, the largest
// labels) and on every screen of it each text must stay inside its rectangle and its frame, clear of the
// frame's rim and of any line drawn in it, and cover no card, no chip and no other text; a box behind a
// text covers no card.
// Text extents come from the real fonts through the SDL backend's own layout (DrawnLayout). The tour runs
// on a phone in landscape (844 x 390 CSS pixels drawn at the phone's 3x: 2532 x 1170, the canvas size the
// page test asserts), the same phone held upright (390 x 844 at 3x: the table fitted in the middle, as
// behind the page's portrait picture) and the desktop's 1366 x 768, each at a text scale (100 %: the scale
// hook for larger text settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BLACK_JACK/CBJCardInfo.h"
#include "BLACK_JACK/CCardNames.h"
#include "engine/assets/SceneLoader.h"
#include "engine/iap/DesktopStore.h"
#include "engine/platform/Platform.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SettingsStore.h"
#include "game/CGameSession.h"
#include "game/popups/CUIDrill.h"
#include "game/table/CBlackJack.h"
#include "game/table/presentation/CCardClip.h"
#include "integration/layout/DrawnLayout.h"
#include "support/TestDir.h"
#include "support/TestScene.h"

namespace {

struct Screen {
    int width, height;
    int textScalePercent;
};

std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_text" +
           std::to_string(info.param.textScalePercent);
}

class LayoutTour : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        mDir = std::make_unique<testing_support::TestDir>("layout");
        mSession.emplace(GameStartup{mDir->Path().string(), &mScript});
        auto* store = engine::SettingsStore::Current();
        if (!FirstLaunch())
            store->SetInt("tac", 1); // a returning player: the terms come in a tour of their own
        SetTextScale(GetParam().textScalePercent);
        mPlatform.SetPurchaseService(std::make_unique<engine::DesktopStore>());
        engine::Platform::SetCurrent(&mPlatform);
        ASSERT_TRUE(engine::SceneLoader::LoadScene(std::string("scenes/table"), t.scene(), t.resources()));
        mPlatform.AttachTo(t.scene());
        t.scene().SetScreenSize(
            {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
        t.Step(2);
        ASSERT_NE(CBlackJack::GetInstance(), nullptr);
    }
    void TearDown() override {
        mPlatform.Detach();
        engine::Platform::SetCurrent(nullptr);
        mSession.reset();
    }
    // The text-size setting (CAccessSettings::TEXT_KEY): the percentage the game's texts are drawn at,
    // stored before the scene loads.
    virtual bool FirstLaunch() const { return false; }
    static void SetTextScale(int percent) { engine::SettingsStore::Current()->SetInt("text_scale", percent); }

    void Run(const std::string& text) {
        mScript.LoadText(text);
        for (int i = 0; i < 60 * 120; ++i) {
            t.Step();
            const auto s = mScript.Tick(t.scene(), nullptr);
            if (s == engine::ScriptRunner::Status::Failed) {
                ADD_FAILURE() << mScript.GetFailure() << "\n" << text;
                return;
            }
            if (s == engine::ScriptRunner::Status::Passed)
                return;
        }
        ADD_FAILURE() << "script did not finish: " << text;
    }
    void Check(const std::string& screen) {
        std::ostringstream out;
        for (const std::string& fault : mLayout.Check(t.scene()))
            out << "\n  " << fault;
        ++mScreens;
        if (!out.str().empty())
            ADD_FAILURE() << "screen " << screen << ":" << out.str();
    }
    CBlackJack* Table() { return CBlackJack::GetInstance(); }
    // The cards of each hand, and of the dealer, lie apart: their screen boxes (the union of each hand's
    // cards as drawn) overlap no other's.
    void CheckHandsApart(const std::string& screen) {
        engine::DrawList list;
        t.scene().CollectDrawList(list);
        auto boxOf = [&](const CBlackJack::CardList& clips) {
            layout_test::Box all{1e30f, 1e30f, -1e30f, -1e30f};
            for (const CCardClip* c : clips) {
                if (!c->IsVisible())
                    continue;
                const engine::Mat4 w = c->GetNode()->GetWorldMatrix();
                for (const engine::DrawItem& item : list)
                    if (item.sprite && item.world.m == w.m) {
                        const layout_test::Box b = layout_test::DrawnLayout::BoxOf(t.scene(), item);
                        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
                               std::max(all.y1, b.y1)};
                    }
            }
            return all;
        };
        std::vector<layout_test::Box> groups{boxOf(Table()->GetDealerCardList())};
        for (int32_t h = 0; h < Table()->GetGameCount(); ++h)
            groups.push_back(boxOf(Table()->GetHandCardList(h)));
        for (size_t a = 0; a < groups.size(); ++a)
            EXPECT_FALSE(groups[a].Empty()) << screen << ": group " << a << " is drawn";
        for (size_t a = 0; a < groups.size(); ++a)
            for (size_t b = a + 1; b < groups.size(); ++b)
                if (!groups[a].Empty() && !groups[b].Empty() && groups[a].Intersects(groups[b]))
                    ADD_FAILURE() << "screen " << screen << ": the cards of "
                                  << (a == 0 ? "the dealer" : "hand " + std::to_string(a))
                                  << " overlap those of hand " << b;
    }
    // The drill with its longest lines: mistakes of every kind (the costliest listed in the statistics),
    // a verdict naming the longest play, three cards on screen; then the statistics' drill page.
    void Drill() {
        engine::Node* node = t.scene().Find("UICanvas/popups/setting/drill");
        CUIDrill* drill = node ? node->GetComponent<CUIDrill>() : nullptr;
        ASSERT_NE(drill, nullptr);
        const std::pair<const char*, const char*> wrong[] = {
            {"S10 HK D6", "click popups/setting/drill/split"},
            {"SA H7 D9", "key s"},
            {"S8 H8 DK", "key s"},
            {"S2 H3 C4 D6", "key s"},
            {"C5 H6 D6", "key s"}};
        for (const auto& [cards, input] : wrong) {
            std::vector<int32_t> codes;
            std::string error;
            ASSERT_TRUE(BLACK_JACK::CCardNames::Parse(cards, codes, error)) << error;
            const int32_t up = codes.back();
            codes.pop_back();
            ASSERT_TRUE(drill->ShowDecision(codes, up, error)) << error;
            Run(std::string(input) + "\nwait 0.1\n");
        }
        std::string error;
        ASSERT_TRUE(drill->ShowDecision({BLACK_JACK::CBJCardInfo::SPADE2, BLACK_JACK::CBJCardInfo::HEART3,
                                         BLACK_JACK::CBJCardInfo::CLOVER4},
                                        BLACK_JACK::CBJCardInfo::DIA6, error))
            << error;
        Run("wait 0.3\n");
        Check("the drill's verdict, three cards");
        Run("click popups/setting/drill/closebtn\nclick popups/setting/statsbtn\nclick "
            "popups/stats/drillbtn\n"
            "wait 0.3\n");
        Check("the drill's tally in the statistics");
        Run("click popups/stats/drillPage/closebtn\nwait 0.3\n"); // the tour goes on from the statistics
    }
    void Until(int32_t state, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && Table()->GetGameStatus() != state; ++i)
            t.Step();
        ASSERT_EQ(Table()->GetGameStatus(), state) << CBlackJack::GetStateName(state);
    }
    // A round of 100 on the shoe, played by `play` (script lines, after the deal), checked as it settles:
    // with the stacks landed, as they come back and once the table is idle again (its note and line).
    void Round(const std::string& name, const std::string& shoe, const std::string& play) {
        Run("click betting/bet1/bet3\nshoe " + shoe + "\n");
        Run(Table()->GetButtonUI() && t.scene().Find("UICanvas/gameButton/dealregame")->IsActiveInHierarchy()
                ? "click gameButton/dealregame\n"
                : "click gameButton/deal\n");
        if (!play.empty()) { // (a blackjack has no turn)
            Until(CBlackJack::GS_PLAYER_STEP);
            t.StepSeconds(1.2);
            Check(name + ": the player's turn");
            Run(play);
        }
        Until(CBlackJack::GS_RESULT);
        t.StepSeconds(1.45); // the stacks flown at the settlement stand where they land
        Check(name + ": settled");
        t.StepSeconds(0.6);
        Check(name + ": chips coming back");
        Until(CBlackJack::GS_IDLE);
        t.StepSeconds(0.7);
        Check(name + ": after the round");
        Run("click gameButton/clearregame\n");
    }

    std::unique_ptr<testing_support::TestDir> mDir;
    engine::ScriptRunner mScript;
    std::optional<CGameSession> mSession;
    engine::Platform mPlatform;
    testing_support::TestScene t;
    layout_test::DrawnLayout mLayout{std::string(TABLORA_ASSET_DIR) + "/fonts", TABLORA_ASSET_DIR};
    int mScreens = 0;
};

TEST_P(LayoutTour, NothingLiesOnTopOfAnythingElse) {
    Run("set credit 100000000\nwait 1.5\n");
    Check("the bare table, the largest credit");
    // The coach and the deck seal on, so the marker, the note after each round, the deck's fingerprint
    // and the Cut button are part of the tour.
    Run("click top/menu_btn\nclick popups/setting/coachoff\nclick popups/setting/fairoff\nwait 0.3\n");
    Check("settings");
    Run("click popups/setting/rulesbtn\nwait 0.3\n");
    Check("how to play");
    Run("key back\nclick popups/setting/statsbtn\nwait 0.3\n");
    Check("statistics");
    Run("click popups/stats/drillbtn\nwait 0.3\n");
    Check("the drill's tally, empty");
    Run("click popups/stats/drillPage/closebtn\nclick top/home_btn\nclick top/menu_btn\n"
        "click popups/setting/drillbtn\nwait 0.3\n");
    Check("the drill");
    Drill();
    Run("click top/home_btn\nclick tableplaque\nwait 0.3\n");
    Check("the table screen");
    // The longest words: double on 11 or less without an ace, this table's split rules.
    Run("click popups/tables/table1\nclick popups/tables/rule2\nclick popups/tables/rule2\n"
        "click popups/tables/rule2\nwait 0.3\n");
    Check("the table screen, the player's own table");
    Run("click popups/tables/table0\nwait 0.3\n");
    Check("the table screen, this table");
    Run("click top/home_btn\nclick top/menu_btn\nclick popups/setting/supportbtn\n"
        "type popups/support/InputFieldEmail ana@tablora.com\nwait 0.3\n");
    Check("support form");
    Run("click top/home_btn\nkey back\nwait 0.3\n");
    Check("the quit question");
    Run("key back\nclick top/buy_btn\nwait 0.5\n");
    Check("shop");
    Run("click popups/shop/item1/buybtn\nwait 0.5\n");
    Check("the store's sheet");
    Run("click /StoreSheet/cancel\nwait 0.5\n");
    Check("the purchase's answer");
    Run("click popups/msgbox/okbtn\nkey back\nwait 0.3\n");

    // The largest labels: a bet of many chips, and the table maximum.
    Run("click betting/betup\nclick betting/bet2/bet1\nclick betting/bet2/bet1\nclick betting/betdown\n"
        "click betting/bet1/bet2\nclick betting/bet1/bet2\nclick betting/bet1/bet1\nwait 0.5\n");
    Check("a bet of 2,060");
    Run("click gameButton/clear\nclick betting/betup\nclick betting/betup\nclick betting/bet3/bet4\n"
        "click betting/bet3/bet4\nclick betting/bet3/bet4\nclick betting/bet3/bet4\nclick betting/bet3/bet4\n"
        "click betting/bet3/bet1\nwait 0.5\n");
    Check("the table maximum, and a chip refused over it");
    Run("click gameButton/clear\nclick betting/betdown\nclick betting/betdown\nwait 0.3\n");

    // Each kind of result; a soft total shows both its values ("10/20").
    Round("a win", "SA DK H9 C7", "click gameButton/stand\n");
    Round("a push", "S10 D9 H7 C8", "click gameButton/stand\n");
    Round("a loss", "S10 D10 H7 C8", "click gameButton/stand\n");
    Round("a bust", "S10 D7 H6 C9 SK", "click gameButton/hit\n");
    Round("a blackjack", "SA D9 HK C10", "");
    Round("a double down", "S6 D9 H5 C7 SK", "click gameButton/doubledown\n");
    Round("a split", "S8 D7 H8 C9 D2 S3 H10 C10",
          "click gameButton/split\nwait 4\nclick gameButton/stand\nwait 2\nclick gameButton/stand\n");
    Round("a split, both hands lost", "S8 D10 H8 C9 S10 H10",
          "click gameButton/split\nwait 4\nclick gameButton/stand\nwait 2\nclick gameButton/stand\n");
    // A late surrender: its button among the others, then the half bet back.
    Run("table decks=1 surrender=late\n");
    Round("a surrender", "S10 D10 H6 C7 SK", "click gameButton/surrender\n");
    // Four hands: three splits, each hand's cards, badge and stakes in their places; a double after a split.
    Run("table decks=1 splits=3 das=yes\nclick betting/bet1/bet3\nshoe S8 D9 H8 D7 D8 C8 S10 H10 D3 C10 S9 "
        "S3\n"
        "click gameButton/dealregame\n");
    Until(CBlackJack::GS_PLAYER_STEP);
    Run("wait 1.2\nclick gameButton/split\nwait 4\nclick gameButton/split\nwait 4\nclick "
        "gameButton/split\nwait 4\n");
    ASSERT_EQ(Table()->GetGameCount(), 4);
    Check("four hands: the first hand's turn");
    CheckHandsApart("four hands: the first hand's turn");
    Run("click gameButton/stand\nwait 3\nclick gameButton/stand\nwait 3\n");
    Check("four hands: the third hand's turn");
    CheckHandsApart("four hands: the third hand's turn");
    Run("click gameButton/doubledown\nwait 4\nclick gameButton/stand\n");
    Until(CBlackJack::GS_RESULT);
    t.StepSeconds(1.45);
    Check("four hands: settled");
    CheckHandsApart("four hands: settled");
    t.StepSeconds(0.6);
    Check("four hands: chips coming back");
    Until(CBlackJack::GS_IDLE);
    t.StepSeconds(0.7);
    Check("four hands: after the round");
    Run("click gameButton/clearregame\ntable this\n");
    // Insurance: the offer, then a dealer blackjack that it pays.
    Run("click betting/bet1/bet3\nshoe S10 DA H7 CK\nclick gameButton/dealregame\n");
    Until(CBlackJack::GS_INSURANCE);
    t.StepSeconds(1.5);
    Check("the insurance offer");
    Run("click popups/insurance/yes_btn\n");
    Until(CBlackJack::GS_RESULT);
    t.StepSeconds(1.45);
    Check("insurance paid: settled");
    Until(CBlackJack::GS_IDLE);
    t.StepSeconds(0.7);
    Check("insurance paid: after the round");

    // Out of chips: the zero-credit panel.
    Run("click gameButton/clearregame\nset credit 0\nwait 1\n");
    Check("the zero-credit panel");
    EXPECT_GE(mScreens, 30);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTour,
                         ::testing::Values(Screen{2532, 1170, 100}, Screen{1170, 2532, 100},
                                           Screen{1366, 768, 100}, Screen{2532, 1170, 150},
                                           Screen{2532, 1170, 200}, Screen{1366, 768, 150},
                                           Screen{1366, 768, 200}),
                         ScreenName);

// The terms of a first launch, on the same screens.
class FirstLaunchTour : public LayoutTour {
protected:
    bool FirstLaunch() const override { return true; }
};

TEST_P(FirstLaunchTour, TheTermsStandClear) {
    t.StepSeconds(1.5);
    ASSERT_TRUE(t.scene().Find("/TermCanvas/term")->IsActiveInHierarchy());
    Check("the terms");
    Run("key back\nwait 0.3\n");
    Check("the quit question over the terms");
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstLaunchTour,
                         ::testing::Values(Screen{2532, 1170, 100}, Screen{1170, 2532, 100},
                                           Screen{1366, 768, 100}, Screen{2532, 1170, 200},
                                           Screen{1366, 768, 200}),
                         ScreenName);

} // namespace
