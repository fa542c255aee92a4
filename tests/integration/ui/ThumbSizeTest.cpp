// The real table scene at a phone's size, headless: every control a thumb uses takes taps over at least
// 48 dp (7.62 mm) each way, and every text the player reads is at least 2.2 mm high (its font size), on
// the 6.1" reference phone in landscape (2532 x 1170 pixels). The hit rectangles are measured through the
// scene's own hit testing, by walking out from each control's centre until a tap no longer reaches it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "support/TestScene.h"

namespace {

constexpr float kWidth = 2532, kHeight = 1170;
constexpr float kDiagonalMm = 6.1f * 25.4f;
// 48 dp: 48 / 160 of an inch.
constexpr float kThumbMm = 48.0f / 160.0f * 25.4f;
const float kMmPerPixel = kDiagonalMm / std::hypot(kWidth, kHeight);

class ThumbSize : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        ASSERT_TRUE(engine::SceneLoader::LoadScene(std::string("scenes/table"), t.scene(), t.resources()));
        t.scene().SetScreenSize({kWidth, kHeight});
        t.Step(2);
        // The terms were accepted on an earlier launch: their dialog is not up.
        t.scene().Find("/TermCanvas/term")->SetActive(false);
        t.Step();
    }

    // Shows the node and every ancestor, as the game does when that control is on screen.
    engine::Node* Reveal(const std::string& path) {
        engine::Node* n = t.scene().Find(path);
        for (engine::Node* a = n; a && a != t.root(); a = a->GetParent())
            a->SetActive(true);
        t.Step();
        return n;
    }

    // The extent of the screen area whose taps reach node, through its centre (pixels).
    engine::Vec2 HitExtent(const engine::Node& node) {
        const engine::Vec2 c = t.scene().WorldToScreen(node.GetWorldMatrix().TransformPoint({0, 0, 0}));
        auto reaches = [&](engine::Vec2 p) {
            const engine::Scene::Hit h = t.scene().HitTest(p);
            return h.target && h.target->GetNode() == &node;
        };
        if (!reaches(c)) {
            const auto h = t.scene().HitTest(c);
            ADD_FAILURE() << "a tap at its centre reaches " << (h.node ? h.node->GetPath() : "nothing");
            return {0, 0};
        }
        auto walk = [&](engine::Vec2 step) {
            float n = 0;
            while (n < 2000 && reaches({c.x + step.x * (n + 1), c.y + step.y * (n + 1)}))
                ++n;
            return n;
        };
        return {walk({-1, 0}) + walk({1, 0}) + 1, walk({0, -1}) + walk({0, 1}) + 1};
    }

    testing_support::TestScene t;
    engine::LogCapture quiet; // no key resource or settings store here
};

struct Group {
    std::string show; // the popup (or table part) that is up while these controls are used
    std::vector<std::string> controls;
    std::vector<std::string> hide = {}; // shown by the scene, but never together with these controls
};

TEST_F(ThumbSize, EveryThumbControlTakesTapsOverFortyEightDpEachWay) {
    const std::vector<Group> groups = {
        {"", {"/UICanvas/top/home_btn", "/UICanvas/top/buy_btn", "/UICanvas/top/menu_btn"}},
        {"",
         {"/UICanvas/betting/betdown", "/UICanvas/betting/betup", "/UICanvas/betting/bet1/bet1",
          "/UICanvas/betting/bet1/bet2", "/UICanvas/betting/bet1/bet3", "/UICanvas/betting/bet1/bet4"}},
        {"", {"/UICanvas/gameButton/clear", "/UICanvas/gameButton/deal", "/UICanvas/tableplaque"}},
        {"/UICanvas/gameButton/split",
         {"/UICanvas/gameButton/split", "/UICanvas/gameButton/doubledown", "/UICanvas/gameButton/hit",
          "/UICanvas/gameButton/stand"}},
        {"/UICanvas/gameButton/clearregame",
         {"/UICanvas/gameButton/clearregame", "/UICanvas/gameButton/rebet", "/UICanvas/gameButton/doublebet",
          "/UICanvas/gameButton/dealregame"}},
        {"/UICanvas/freechips/panel", {"/UICanvas/freechips/panel/claim", "/UICanvas/freechips/panel/shop"}},
        {"/UICanvas/popups/msgbox",
         {"/UICanvas/popups/msgbox/okbtn"},
         {"/UICanvas/popups/msgbox/yesbtn", "/UICanvas/popups/msgbox/nobtn"}},
        {"/UICanvas/popups/msgbox",
         {"/UICanvas/popups/msgbox/yesbtn", "/UICanvas/popups/msgbox/nobtn"},
         {"/UICanvas/popups/msgbox/okbtn"}},
        {"/UICanvas/popups/insurance",
         {"/UICanvas/popups/insurance/yes_btn", "/UICanvas/popups/insurance/no_btn"}},
        {"/UICanvas/popups/setting",
         {"/UICanvas/popups/setting/closebtn", "/UICanvas/popups/setting/sndon",
          "/UICanvas/popups/setting/supportbtn", "/UICanvas/popups/setting/coachoff",
          "/UICanvas/popups/setting/fairoff", "/UICanvas/popups/setting/statsbtn",
          "/UICanvas/popups/setting/accessbtn"}},
        {"/UICanvas/popups/setting/access",
         {"/UICanvas/popups/setting/access/closebtn", "/UICanvas/popups/setting/access/deck2",
          "/UICanvas/popups/setting/access/text100", "/UICanvas/popups/setting/access/calmoff"}},
        {"/UICanvas/popups/shop",
         {"/UICanvas/popups/shop/closebtn", "/UICanvas/popups/shop/item1/buybtn",
          "/UICanvas/popups/shop/item4/buybtn"}},
        {"/UICanvas/popups/tables",
         {"/UICanvas/popups/tables/closebtn", "/UICanvas/popups/tables/table0",
          "/UICanvas/popups/tables/table1", "/UICanvas/popups/tables/table5", "/UICanvas/popups/tables/rule0",
          "/UICanvas/popups/tables/rule2", "/UICanvas/popups/tables/rule6", "/UICanvas/popups/tables/sit"}},
        {"/UICanvas/popups/support",
         {"/UICanvas/popups/support/closebtn", "/UICanvas/popups/support/send_btn",
          "/UICanvas/popups/support/InputFieldEmail", "/UICanvas/popups/support/InputFieldMsg"}},
        {"/TermCanvas/term",
         {"/TermCanvas/term/checkTerm", "/TermCanvas/term/checkCondition", "/TermCanvas/term/ok_btn",
          "/TermCanvas/term/Term/Viewport/Content/Button",
          "/TermCanvas/term/Condition/Viewport/Content/Button"}},
    };
    for (const Group& g : groups) {
        if (!g.show.empty())
            Reveal(g.show);
        for (const std::string& path : g.hide)
            t.scene().Find(path)->SetActive(false);
        for (const std::string& path : g.controls) {
            SCOPED_TRACE(path);
            engine::Node* n = Reveal(path);
            ASSERT_NE(n, nullptr);
            const engine::Vec2 px = HitExtent(*n);
            EXPECT_GE(px.x * kMmPerPixel, kThumbMm) << px.x << " px wide";
            EXPECT_GE(px.y * kMmPerPixel, kThumbMm) << px.y << " px high";
        }
        for (const std::string& path : g.controls)
            if (path.find("/gameButton/") != std::string::npos)
                t.scene().Find(path)->SetActive(false);
        if (!g.show.empty())
            t.scene().Find(g.show)->SetActive(false);
        t.Step();
    }
}

// Every text of the table and of each popup, at the size it is drawn on the phone.
TEST_F(ThumbSize, EveryTextIsAtLeastTwoPointTwoMillimetresHigh) {
    const float scale = kHeight / 768.0f; // the reference layout fits the phone's height
    std::vector<std::string> small;
    auto walk = [&](auto&& self, const engine::Node& n) -> void {
        if (const auto* text = n.GetComponent<engine::Text>()) {
            const float mm = static_cast<float>(text->GetFontSize()) * scale * kMmPerPixel;
            if (mm < 2.2f)
                small.push_back(n.GetPath() + " " + std::to_string(text->GetFontSize()));
        }
        for (size_t i = 0; i < n.GetChildCount(); ++i)
            self(self, *n.GetChild(i));
    };
    for (const char* root : {"/UICanvas", "/TermCanvas"})
        walk(walk, *t.scene().Find(root));
    EXPECT_TRUE(small.empty()) << [&] {
        std::string s;
        for (const auto& line : small)
            s += line + "\n";
        return s;
    }();
}

} // namespace
