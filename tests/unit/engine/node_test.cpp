#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Bind.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/TestScene.h"

using engine::Node;
using engine::Vec3;

namespace {

// Records its lifecycle calls into a shared log.
struct Probe : engine::Component {
    explicit Probe(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void Awake() override { log->push_back(name + ".Awake"); }
    void Start() override { log->push_back(name + ".Start"); }
    void Update() override { log->push_back(name + ".Update"); }
    void OnDestroy() override { log->push_back(name + ".OnDestroy"); }
    void Ping() { log->push_back(name + ".Ping"); }
    std::vector<std::string>* log;
    std::string name;
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Node, FindsDescendantsBySlashPath) {
    testing_support::TestScene t;
    Node* coin = t.root()->CreateChild("top")->CreateChild("coin");
    Node* text = coin->CreateChild("Text");
    EXPECT_EQ(t.root()->Find("top/coin/Text"), text);
    EXPECT_EQ(t.scene().Find("/top/coin"), coin);
    for (const char* bad : {"", "top/", "/top", "top//coin", "nope/coin", "top/coin/Text/x"})
        EXPECT_EQ(t.root()->Find(bad), nullptr) << bad;
    EXPECT_EQ(text->GetPath(), "/top/coin/Text");
}

TEST(Node, ReparentKeepsWorldPlace) {
    testing_support::TestScene t;
    Node* a = t.root()->CreateChild("a");
    a->SetLocalPosition({100, 50, 0});
    a->SetLocalScale({1.5f, 1.5f, 1});
    Node* b = t.root()->CreateChild("b");
    b->SetLocalPosition({-30, 20, 0});
    b->SetLocalEuler({0, 0, 30});
    Node* card = a->CreateChild("card");
    card->SetLocalPosition({10, -4, 0});
    card->SetLocalEuler({0, 0, 45});
    const Vec3 before = card->GetWorldPosition();
    const auto corner = card->GetWorldMatrix().TransformPoint({5, 7, 0});
    card->SetParent(b);
    EXPECT_EQ(card->GetParent(), b);
    ExpectNear(card->GetWorldPosition(), before);
    ExpectNear(card->GetWorldMatrix().TransformPoint({5, 7, 0}), corner);
    ExpectNear(card->GetLocalScale(), {1.5f, 1.5f, 1});
    EXPECT_NEAR(card->GetLocalEuler().z, 15, 1e-3f);
}

TEST(Node, LifecycleOrderAndDeferredAwakeOnInactiveNodes) {
    std::vector<std::string> log; // outlives the scene, which logs OnDestroy as it goes
    testing_support::TestScene t;
    Node* on = t.root()->CreateChild("on");
    Node* off = t.root()->CreateChild("off");
    off->SetActive(false);
    on->AddComponent<Probe>(&log, "A");
    off->AddComponent<Probe>(&log, "B");
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake"})); // Awake at once; B waits for activation
    t.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.Start", "A.Update"}));
    log.clear();
    off->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"B.Awake"}));
    log.clear();
    t.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"B.Start", "A.Update", "B.Update"}));
}

TEST(Node, DestroyTakesEffectAtEndOfFrameAndClearsHandles) {
    std::vector<std::string> log; // outlives the scene, which logs OnDestroy as it goes
    testing_support::TestScene t;
    Node* n = t.root()->CreateChild("doomed");
    auto* probe = n->AddComponent<Probe>(&log, "P");
    n->CreateChild("child");
    engine::Handle<Node> handle(n);
    auto ping = engine::Bind(probe, &Probe::Ping);
    t.Step();
    n->Destroy();
    EXPECT_TRUE(handle); // still there until the frame ends
    EXPECT_EQ(t.root()->Find("doomed"), nullptr);
    t.scene().FlushDestroyed();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle.Expired());
    ping(); // bound to a destroyed component: ignored
    EXPECT_EQ(std::count(log.begin(), log.end(), "P.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "P.Ping"), 0);
}

TEST(Node, DestroyDuringUpdateWaitsForFrameEnd) {
    std::vector<std::string> log; // outlives the scene, which logs OnDestroy as it goes
    testing_support::TestScene t;
    struct Killer : engine::Component {
        Node* victim = nullptr;
        void Update() override { victim->Destroy(); }
    };
    Node* victim = t.root()->CreateChild("victim");
    victim->AddComponent<Probe>(&log, "V");
    t.root()->CreateChild("k")->AddComponent<Killer>()->victim = victim;
    t.Step();
    // The victim still ran its Update in the frame that destroyed it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "V.Update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "V.OnDestroy"), 1);
    EXPECT_EQ(t.root()->Find("victim"), nullptr);
}

} // namespace
