#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestScene.h"

namespace {

// Texts of the draw list in order: each node of the tree below draws its name.
std::vector<std::string> Drawn(engine::Scene& scene) {
    engine::DrawList list;
    scene.CollectDrawList(list);
    std::vector<std::string> names;
    for (const auto& item : list)
        names.push_back(item.text);
    return names;
}

struct Tree {
    testing_support::TestScene t;
    engine::Node *a, *a1, *a2, *b;
    Tree() {
        a = Labelled(t.root(), "a");
        a1 = Labelled(a, "a1");
        a2 = Labelled(a, "a2");
        b = Labelled(t.root(), "b");
    }
    static engine::Node* Labelled(engine::Node* parent, const std::string& name) {
        engine::Node* n = parent->CreateChild(name);
        n->AddComponent<engine::Text>()->SetText(name);
        return n;
    }
};

TEST(DrawList, LeavesOutInactiveSubtreesAndDisabledComponentsInSceneOrder) {
    struct Case {
        const char* what;
        void (*change)(Tree&);
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"all shown, parents before children", [](Tree&) {}, {"a", "a1", "a2", "b"}},
        {"inactive subtree", [](Tree& tr) { tr.a->SetActive(false); }, {"b"}},
        {"inactive leaf", [](Tree& tr) { tr.a1->SetActive(false); }, {"a", "a2", "b"}},
        {"disabled parent component keeps its children",
         [](Tree& tr) { tr.a->GetComponent<engine::Text>()->SetEnabled(false); },
         {"a1", "a2", "b"}},
        {"child under an inactive parent shown again with it",
         [](Tree& tr) {
             tr.a->SetActive(false);
             tr.a->SetActive(true);
         },
         {"a", "a1", "a2", "b"}},
        {"sibling order is draw order", [](Tree& tr) { tr.b->SetParent(tr.a); }, {"a", "a1", "a2", "b"}},
    };
    for (const auto& c : cases) {
        Tree tr;
        c.change(tr);
        EXPECT_EQ(Drawn(tr.t.scene()), c.drawn) << c.what;
    }
}

TEST(Event, ListenersAddedOrRemovedDuringInvokeTakeEffectNextTime) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    engine::ListenerId second = 0;
    engine::ListenerId first = event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second);                                                     // still called this time
        event.Add([&](int w) { calls.push_back("added " + std::to_string(w)); }); // first called next time
    });
    second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    event.Remove(first);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
}

} // namespace
