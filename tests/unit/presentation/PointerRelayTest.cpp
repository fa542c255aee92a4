/*
 * Sends pointer input through a scene to a hover handler and a press handler, and checks the true
 * and false states they pass to their callbacks. It then calls the handlers directly with throwing
 * and null callbacks, because an exception that escaped would reach EXPECT_NO_THROW there.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/table/presentation/MYBUTTON_EVENT/CButtonDownHandler.h"
#include "game/table/presentation/MYBUTTON_EVENT/CButtonOverHandler.h"
#include "support/TestScene.h"

namespace {
using MYBUTTON_EVENT::CButtonDownHandler;
using MYBUTTON_EVENT::CButtonOverHandler;

TEST(PointerRelay, RelaysThroughTheScenesPointerEventsAndSwallowsFaultyCallbacks) {
    testing_support::TestScene t;
    t.scene().SetScreenSize({1366, 768});
    engine::Node* over = t.root()->CreateChild("over");
    over->SetLocalPosition({-200, 0, 0});
    over->AddComponent<engine::Image>();
    engine::Node* down = t.root()->CreateChild("down");
    down->SetLocalPosition({200, 0, 0});
    down->AddComponent<engine::Image>();
    std::vector<bool> overs, downs;
    auto* o = over->AddComponent<CButtonOverHandler>();
    EXPECT_EQ(o->SetCallback([&](bool s) { overs.push_back(s); }), o);
    auto* d = down->AddComponent<CButtonDownHandler>();
    EXPECT_EQ(d->SetCallback([&](bool s) { downs.push_back(s); }), d);
    t.Step();

    // The screen centre is (683, 384), so the node at x = -200 is hit at 483. Queued events take
    // effect at the next Step.
    t.scene().QueuePointerMove({683 - 200, 384});
    t.Step();
    t.scene().QueuePointerMove({683 + 200, 384});
    t.scene().QueuePointerDown({683 + 200, 384});
    t.scene().QueuePointerUp({683 + 200, 384});
    t.Step();
    EXPECT_EQ(overs, (std::vector<bool>{true, false}));
    EXPECT_EQ(downs, (std::vector<bool>{true, false}));

    d->SetCallback([](bool) { throw std::runtime_error("faulty"); });
    EXPECT_NO_THROW(d->OnPointerDown());
    d->SetCallback(nullptr);
    EXPECT_NO_THROW(d->OnPointerUp());
    // An int is not a std::exception, so the handler has to catch every type.
    o->SetCallback([](bool) { throw 7; });
    EXPECT_NO_THROW(o->OnPointerEnter());
}

} // namespace
