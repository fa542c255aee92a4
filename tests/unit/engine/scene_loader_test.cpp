#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentFields.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestScene.h"

namespace {

// Reads a reference in Configure and records what Awake saw, to show the order: whole build, fields, Awake.
struct Linker : engine::Component {
    engine::Node* target = nullptr;
    bool targetHadText = false;
    void Configure(const engine::ComponentFields& f) override { target = f.NodeRef("target"); }
    void Awake() override { targetHadText = target && target->GetComponent<engine::Text>(); }
};

TEST(SceneLoader, BuildsNodesComponentsAndForwardReferences) {
    engine::ComponentRegistry::Get().Register<Linker>("Linker");
    testing_support::TestScene t;
    const auto scene = nlohmann::json::parse(R"({"nodes": [
      {"name": "A", "components": [{"type": "Linker", "target": "/B/label"}]},
      {"name": "B", "pos": [10, 20], "rot": [0, 0, 45], "scale": [2, 2, 1], "size": [200, 40], "active": false,
       "children": [{"name": "label", "components": [{"type": "Text", "text": "Deal", "fontSize": 30,
                     "color": "#FF000080", "align": "left"}]}]},
      {"name": "C", "components": [{"type": "Nope"}, {"type": "Button", "interactable": false}]}
    ]})");
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneLoader::LoadScene(scene, t.scene(), t.resources()));
    auto* linker = t.scene().Find("/A")->GetComponent<Linker>();
    EXPECT_TRUE(linker->targetHadText);
    engine::Node* b = t.scene().Find("/B");
    EXPECT_FALSE(b->IsActiveSelf());
    EXPECT_EQ(b->GetLocalPosition(), (engine::Vec3{10, 20, 0}));
    EXPECT_EQ(b->GetLocalEuler().z, 45);
    EXPECT_EQ(b->GetSize(), (engine::Vec2{200, 40}));
    auto* text = t.scene().Find("/B/label")->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "Deal");
    EXPECT_EQ(text->GetFontSize(), 30);
    EXPECT_EQ(text->GetAlignment(), engine::TextAlign::MiddleLeft);
    EXPECT_NEAR(text->GetColor().a, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(text->IsAwake()); // its node is inactive: woken when shown
    EXPECT_FALSE(t.scene().Find("/C")->GetComponent<engine::Button>()->IsInteractable());
    EXPECT_EQ(log.Count("scene: /C: unknown component type: Nope (ignored)"), 1);
}

// A field of the wrong type keeps its default, and says so with the node's path and the field.
TEST(SceneLoader, FieldsOfTheWrongTypeAreLoggedWithTheNodePath) {
    struct Case {
        const char* node; // one node of a scene, named "n" under "parent"
        const char* logged;
    };
    const Case cases[] = {
        {R"({"name": "n", "pos": "abc"})",
         R"(scene: /parent/n: "pos" wants [x, y] or [x, y, z] of numbers, got "abc")"},
        {R"({"name": "n", "rot": [0, "90"]})", R"(scene: /parent/n: "rot" wants)"},
        {R"({"name": "n", "scale": [1, 1, 1, 1]})", R"(scene: /parent/n: "scale" wants)"},
        {R"({"name": "n", "size": 40})",
         R"(scene: /parent/n: "size" wants [width, height] of numbers, got 40)"},
        {R"({"name": "n", "active": "no"})", R"(scene: /parent/n: "active" wants true or false)"},
        {R"({"name": 5})", R"(scene: /parent/Node: "name" wants a text, got 5)"},
        {R"({"name": "n", "components": [{"type": "Text", "fontSize": "big"}]})",
         R"(scene: /parent/n: Text field "fontSize" wants a whole number, got "big")"},
        {R"({"name": "n", "components": [{"type": "Text", "fontSize": 1e20}]})",
         R"(Text field "fontSize" wants a whole number)"},
        {R"({"name": "n", "components": [{"type": "Text", "text": 12}]})",
         R"(Text field "text" wants a text, got 12)"},
        {R"({"name": "n", "components": [{"type": "Text", "align": "middle-ish"}]})",
         R"(Text field "align" wants an alignment)"},
        {R"({"name": "n", "components": [{"type": "Image", "color": "red"}]})",
         R"(Image field "color" wants a colour)"},
        {R"({"name": "n", "components": [{"type": "Image", "raycast": 0}]})",
         R"(Image field "raycast" wants true or false)"},
        {R"({"name": "n", "components": [{"type": "Image", "alpha": "half"}]})",
         R"(Image field "alpha" wants a number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        testing_support::TestScene t;
        const auto scene = nlohmann::json::parse(
            std::string(R"({"nodes": [{"name": "parent", "children": [)") + c.node + "]}]}");
        engine::LogCapture log;
        ASSERT_TRUE(engine::SceneLoader::LoadScene(scene, t.scene(), t.resources()));
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "nothing logged" : log.Lines()[0].text);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // The default stays: a bad position is the parent's centre, a bad font size the default size.
    testing_support::TestScene t;
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneLoader::LoadScene(
        nlohmann::json::parse(
            R"({"nodes": [{"name": "n", "pos": "abc", "components": [{"type": "Text", "fontSize": "x"}]}]})"),
        t.scene(), t.resources()));
    EXPECT_EQ(t.scene().Find("/n")->GetLocalPosition(), (engine::Vec3{}));
    EXPECT_EQ(t.scene().Find("/n")->GetComponent<engine::Text>()->GetFontSize(), 24);
}

TEST(SceneLoader, DamagedOrMissingScenesFailWithALogLine) {
    testing_support::TestScene t;
    engine::LogCapture log;
    EXPECT_FALSE(
        engine::SceneLoader::LoadScene(std::string("scenes/does-not-exist"), t.scene(), t.resources()));
    EXPECT_FALSE(engine::SceneLoader::LoadScene(nlohmann::json::parse("[1, 2]"), t.scene(), t.resources()));
    EXPECT_FALSE(engine::SceneLoader::LoadSceneFile("/nonexistent/x.json", t.scene(), t.resources()));
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(t.root()->GetChildCount(), 0u);
}

TEST(SceneLoader, TemplatesInstantiateWithOverrides) {
    testing_support::TestScene t;
    const auto tmpl = nlohmann::json::parse(R"({"name": "card", "scale": [1.2, 1.2, 1],
        "components": [{"type": "Image", "color": [0, 0, 1, 1]}], "children": [{"name": "shine"}]})");
    engine::Node* parent = t.root()->CreateChild("row");
    engine::Node* a = engine::SceneLoader::Instantiate(tmpl, *parent, &t.resources());
    engine::Node* b = engine::SceneLoader::Instantiate(tmpl, *parent, &t.resources());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(parent->GetChildCount(), 2u);
    EXPECT_NE(a->Find("shine"), nullptr);
    EXPECT_TRUE(a->GetComponent<engine::Image>()->IsAwake());
    EXPECT_EQ(a->GetLocalScale().x, 1.2f);
}

TEST(SceneLoader, ResourcePathsNeverLeaveTheAssetFolder) {
    testing_support::TestScene t;
    EXPECT_EQ(t.resources().LoadText("../CMakeCache.txt"), std::nullopt);
    EXPECT_EQ(t.resources().LoadText("/etc/passwd"), std::nullopt);
    EXPECT_EQ(t.resources().LoadSprite("missing/sprite"), nullptr);
    EXPECT_EQ(t.resources().LoadAudioClip("missing/sound"), nullptr);
}

} // namespace

namespace {

// A missing sprite must not turn into a plain white rectangle over the table.
TEST(SceneLoader, AnImageWhoseSpriteIsMissingDrawsNothingAndIsLoggedOnce) {
    testing_support::TestScene t;
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneLoader::LoadScene(nlohmann::json::parse(R"({"nodes": [
        {"name": "felt", "size": [1366, 768], "components": [{"type": "Image", "sprite": "no/such/felt"}]},
        {"name": "again", "components": [{"type": "Image", "sprite": "no/such/felt"}]},
        {"name": "plain", "components": [{"type": "Image", "color": "#00FF00"}]}]})"),
                                               t.scene(), t.resources()));
    engine::DrawList list;
    t.scene().CollectDrawList(list);
    ASSERT_EQ(list.size(), 1u) << "only the image without a sprite is a colour rectangle";
    EXPECT_EQ(list[0].sprite, nullptr);
    EXPECT_EQ(list[0].size, (engine::Vec2{100, 100}));
    int reports = 0;
    for (const auto& line : log.Lines())
        reports += line.text.find("sprite not found: no/such/felt") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // A sprite set later draws again.
    t.scene().Find("/felt")->GetComponent<engine::Image>()->SetSprite(
        t.resources().LoadSprite("Blackjack/uisprite/table/felt"));
    t.scene().CollectDrawList(list);
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
