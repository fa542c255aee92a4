// The purchase stores: the scripted one for tests and the desktop store with its own confirmation sheet.
// Every notification must come from the store's poll, never from inside the call that caused it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/iap/DesktopStore.h"
#include "engine/iap/ScriptedStore.h"
#include "engine/iap/StoreCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/TestDir.h"
#include "support/TestScene.h"

using engine::IapProduct;

namespace {

// Records every notification as a line, and whether it arrived inside the store's poll.
struct Recorder : engine::IapListener {
    // One line per notification in order of arrival, a word for the kind followed by the id or
    // message, so a test can compare a whole history at once.
    std::vector<std::string> events;
    // Filled by successful and pending purchases alike, because both carry a receipt that the game
    // has to consume.
    std::vector<std::string> receipts;
    // Set by whoever polls the store, not by the recorder. StoreFixture does so; in tests that
    // register their own poller it stays false and outsidePoll says nothing.
    bool inPoll = false;
    int outsidePoll = 0;

    void Note(const std::string& e) {
        events.push_back(e);
        if (!inPoll)
            ++outsidePoll;
    }
    void onInitialized(bool status) override { Note(status ? "init" : "init-failed"); }
    void onProductRequestSuccess(const std::vector<IapProduct>& products) override {
        Note("products " + std::to_string(products.size()));
    }
    void onProductRequestFailure(const std::string& message) override { Note("products-failed " + message); }
    void onSuccess(const IapProduct& p) override {
        Note("success " + p.id);
        receipts.push_back(p.receipt);
    }
    // A product the store does not know has an empty id, which leaves two spaces in the line, as
    // in "failure  unknown product 2 Chips".
    void onFailure(const IapProduct& p, const std::string& message) override {
        Note("failure " + p.id + " " + message);
    }
    void onCanceled(const IapProduct& p) override { Note("canceled " + p.id); }
    void onPendingPurchase(const IapProduct& p) override {
        Note("pending " + p.id);
        receipts.push_back(p.receipt);
    }
    void onRestoreComplete(bool success, const std::string&) override {
        Note(success ? "restored" : "restore-failed");
    }
};

// The store polled from the scene's frame, with the recorder told when the poll runs.
struct StoreFixture {
    testing_support::TestScene ts;
    Recorder rec;
    engine::InAppPurchaseService* store = nullptr;

    // Keeps only a pointer to the store, and the poller captures this fixture, so both must stay
    // in place for as long as the scene is stepped.
    void Attach(engine::InAppPurchaseService& s) {
        store = &s;
        s.SetListener(&rec);
        ts.scene().AddPoller([this] {
            rec.inPoll = true;
            store->Poll();
            rec.inPoll = false;
            // Read after Poll, so it reflects what is still due once this frame's notifications
            // are out. The scene takes it as the sign that it must not go quiet yet.
            return store->IsBusy();
        });
    }
    std::string Last() const { return rec.events.empty() ? "" : rec.events.back(); }
};

std::vector<IapProduct> FourPacks() {
    std::string error;
    // A failed load becomes an empty list, which then shows up in the tests as a wrong product
    // count.
    auto products = engine::StoreCatalog::Load("store/products", error);
    return products ? *products : std::vector<IapProduct>{};
}

TEST(StoreCatalog, PackagedFileHasTheFourPacks) {
    testing_support::TestScene ts;
    const auto products = FourPacks();
    ASSERT_EQ(products.size(), 4u);
    const char* names[] = {"1,000 Chips", "6,000 Chips", "40,000 Chips", "240,000 Chips"};
    for (int i = 0; i < 4; ++i) {
        // Ids count from 1 and indexes from 0, so products[2], the 40,000 pack, has the id that
        // ends in 3. The expected events below rely on this.
        EXPECT_EQ(products[i].id, "com.vantor.bjitem" + std::to_string(i + 1));
        EXPECT_EQ(products[i].name, names[i]);
        EXPECT_FALSE(products[i].price.empty());
    }
}

TEST(StoreCatalog, DamagedFilesAreRefusedWithAReason) {
    // In order: no text, a root that is not an object, a product list that is not an array, a
    // product without a price, and two products with the same id.
    const char* bad[] = {"", "[]", "{\"products\": {}}", "{\"products\": [{\"id\": \"a\", \"name\": \"A\"}]}",
                         "{\"products\": [{\"id\": \"a\", \"name\": \"A\", \"price\": \"1\"},"
                         " {\"id\": \"a\", \"name\": \"B\", \"price\": \"2\"}]}"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(engine::StoreCatalog::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ScriptedStore, AnswersEachPurchaseAsScriptedAndOnlyFromThePoll) {
    StoreFixture f;
    engine::ScriptedStore store(FourPacks());
    store.SetListDelay(0.5);
    f.Attach(store);
    f.ts.Step(1);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"init"}));
    // One frame and 0.4 s stay below the 0.5 s delay; the further 0.2 s go past it.
    f.ts.StepSeconds(0.4);
    EXPECT_EQ(f.rec.events.size(), 1u) << "list before its delay";
    f.ts.StepSeconds(0.2);
    EXPECT_EQ(f.Last(), "products 4");

    // Outcomes queue up and each purchase takes one: the first fails, the second is cancelled, and
    // with the queue empty the later ones succeed.
    store.SetNextOutcome(engine::ScriptedStore::Outcome::Fail);
    store.SetNextOutcome(engine::ScriptedStore::Outcome::Cancel);
    const size_t before = f.rec.events.size();
    store.Purchase("40,000 Chips");
    EXPECT_EQ(f.rec.events.size(), before) << "answered inside Purchase";
    f.ts.Step(1);
    EXPECT_EQ(f.Last(), "failure com.vantor.bjitem3 scripted failure");
    store.Purchase("40,000 Chips");
    f.ts.Step(1);
    EXPECT_EQ(f.Last(), "canceled com.vantor.bjitem3");
    store.Purchase("40,000 Chips");
    // Both purchases are made before the next poll, which must answer the two in the order of the
    // calls.
    store.Purchase("1,000 Chips");
    f.ts.Step(1);
    EXPECT_EQ(f.rec.events[f.rec.events.size() - 2], "success com.vantor.bjitem3");
    EXPECT_EQ(f.Last(), "success com.vantor.bjitem1");
    ASSERT_EQ(f.rec.receipts.size(), 2u);
    EXPECT_NE(f.rec.receipts[0], f.rec.receipts[1]);
    store.Purchase("no such pack");
    f.ts.Step(1);
    EXPECT_EQ(f.Last(), "failure  unknown product no such pack");
    EXPECT_EQ(f.rec.outsidePoll, 0);
}

TEST(ScriptedStore, ProductListFailureThenRetryAndPurchaseDelay) {
    StoreFixture f;
    engine::ScriptedStore store(FourPacks());
    store.FailProductList("no connection");
    f.Attach(store);
    // The first poll reports "init" and the failure has followed by the second frame; the product
    // list stays empty.
    f.ts.Step(2);
    EXPECT_EQ(f.Last(), "products-failed no connection");
    EXPECT_TRUE(store.GetProducts().empty());
    store.Purchase("1,000 Chips");
    f.ts.Step(1);
    EXPECT_EQ(f.Last(), "failure  unknown product 1,000 Chips") << "no list, no purchase";

    // The scripted failure holds for one request only, so asking again delivers the list.
    store.RequestProducts();
    f.ts.Step(1);
    EXPECT_EQ(f.Last(), "products 4");
    store.SetPurchaseDelay(1.0);
    store.Purchase("6,000 Chips");
    // After 0.9 s of the one-second delay the newest event is still the list; 1.1 s is past it.
    f.ts.StepSeconds(0.9);
    EXPECT_EQ(f.Last(), "products 4");
    f.ts.StepSeconds(0.2);
    EXPECT_EQ(f.Last(), "success com.vantor.bjitem2");
}

TEST(ScriptedStore, LateListenerIsSentWhatItMissed) {
    testing_support::TestScene ts;
    engine::ScriptedStore store(FourPacks());
    ts.scene().AddPoller([&] {
        store.Poll();
        return store.IsBusy();
    });
    ts.Step(3); // initialised and listed with nobody listening
    EXPECT_EQ(store.GetProducts().size(), 4u);
    Recorder late;
    store.SetListener(&late);
    // Setting a listener sends nothing by itself. What was missed waits for the next poll, so the
    // rule against notifying from inside a call holds here too.
    EXPECT_TRUE(late.events.empty());
    ts.Step(1);
    EXPECT_EQ(late.events, (std::vector<std::string>{"init", "products 4"}));
}

TEST(ScriptedStore, AThrowingListenerDoesNotSwallowLaterNotifications) {
    // Only the cancel notification throws; the rest are recorded as usual.
    struct Throwing : Recorder {
        void onCanceled(const IapProduct&) override { throw std::runtime_error("boom"); }
    } rec;
    testing_support::TestScene ts;
    engine::ScriptedStore store(FourPacks());
    store.SetListener(&rec);
    ts.scene().AddPoller([&] {
        store.Poll();
        return store.IsBusy();
    });
    ts.Step(1);
    store.SetNextOutcome(engine::ScriptedStore::Outcome::Cancel);
    store.Purchase("1,000 Chips");
    // Due in the same poll as the cancelled purchase, right behind it. If the exception escaped
    // from Poll, this success would not be delivered in that frame.
    store.Purchase("6,000 Chips");
    // Created before the step because the exception is reported in the log during that poll.
    engine::LogCapture log;
    ts.Step(1);
    EXPECT_EQ(rec.events.back(), "success com.vantor.bjitem2");
    EXPECT_TRUE(log.Contains("boom"));
}

// --- desktop store

// A scene with a full-screen button standing for the game under the sheet.
struct DesktopFixture : StoreFixture {
    // A member of the derived fixture, so it is destroyed before the scene in the base: the store
    // goes while the scene its sheet lives in still exists.
    engine::DesktopStore desktop;
    engine::Button* game = nullptr;
    int gameTaps = 0;

    explicit DesktopFixture(engine::DesktopStore::Config config = {}) : desktop(std::move(config)) {
        // nlohmann::json reads a braced list as an object when each element is a pair that starts
        // with a string, and as an array otherwise. The extra brace levels keep lists with a
        // single node or component arrays, so take care when removing any.
        nlohmann::json sceneFile = {{"nodes",
                                     {{{"name", "UICanvas"},
                                       {"size", {1366, 768}},
                                       {"components", {{{"type", "CanvasScaler"}, {"auto", true}}}},
                                       {"children",
                                        {{{"name", "gameButton"},
                                          {"size", {1366, 768}},
                                          {"components",
                                           {{{"type", "Image"}, {"sprite", "Blackjack/uisprite/popup/panel"}},
                                            {{"type", "Button"}}}}}}}}}}};
        EXPECT_TRUE(engine::SceneLoader::LoadScene(sceneFile, ts.scene(), ts.resources()));
        game = ts.scene().Find("UICanvas/gameButton")->GetComponent<engine::Button>();
        game->AddClickListener([this] { ++gameTaps; });
        // Comes last so that the canvas and the game's button are in the scene before the store is
        // first polled.
        Attach(desktop);
    }
    // Looks the sheet up anew on each call, so the result is null once the sheet is gone. Do not
    // keep the pointer across a step that may close it.
    engine::Node* Sheet(const std::string& child = "") {
        return ts.scene().Find(child.empty() ? "/StoreSheet" : "/StoreSheet/" + child);
    }
    std::string SheetText(const std::string& child) {
        engine::Node* n = Sheet(child);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        // A missing node or text gives a marker, so a comparison fails with a readable message and
        // not with a null access.
        return t ? t->GetText() : "<none>";
    }
    // A real tap at the node's place on screen.
    void Tap(engine::Node* node) {
        // The press goes through the scene's pointer queue at a screen position, so whatever lies
        // on top there receives it. The node must exist. Press and release are both handled within
        // the one step.
        const engine::Vec2 at = ts.scene().WorldToScreen(node->GetWorldPosition());
        ts.scene().QueuePointerDown(at);
        ts.scene().QueuePointerUp(at);
        ts.Step(1);
    }
};

TEST(DesktopStore, DeliversTheListAMomentAfterStart) {
    DesktopFixture f;
    f.ts.Step(1);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"init"}));
    // The first frame and 0.25 s are still too early, and 0.1 s later the list is there, so the
    // built-in delay lies between those two times.
    f.ts.StepSeconds(0.25);
    EXPECT_EQ(f.rec.events.size(), 1u);
    f.ts.StepSeconds(0.1);
    EXPECT_EQ(f.Last(), "products 4");
    EXPECT_EQ(f.desktop.GetProducts()[2].name, "40,000 Chips");
}

TEST(DesktopStore, SheetAboveTheGameBuyGivesUniqueReceiptsCancelGivesCancel) {
    DesktopFixture f;
    f.ts.StepSeconds(0.5);
    ASSERT_EQ(f.Last(), "products 4");
    std::set<std::string> receipts;
    // Buys the same pack each time, so the receipts can differ only if each purchase gets its own;
    // equal ones would collapse in the set.
    for (int round = 0; round < 3; ++round) {
        f.desktop.Purchase("40,000 Chips");
        ASSERT_NE(f.Sheet(), nullptr);
        EXPECT_EQ(f.Sheet(), f.ts.root()->GetChild(f.ts.root()->GetChildCount() - 1)) << "drawn last, on top";
        EXPECT_EQ(f.SheetText("name"), "40,000 Chips");
        EXPECT_EQ(f.SheetText("price"), f.desktop.GetProducts()[2].price);
        const size_t before = f.rec.events.size();
        f.ts.Step(3);
        EXPECT_EQ(f.rec.events.size(), before) << "no answer before a tap";
        f.Tap(f.Sheet("buy"));
        EXPECT_EQ(f.Last(), "success com.vantor.bjitem3");
        EXPECT_EQ(f.Sheet(), nullptr);
        receipts.insert(f.rec.receipts.back());
    }
    EXPECT_EQ(receipts.size(), 3u);
    EXPECT_FALSE(receipts.count(""));

    f.desktop.Purchase("1,000 Chips");
    f.ts.Step(1);
    f.Tap(f.Sheet("cancel"));
    EXPECT_EQ(f.Last(), "canceled com.vantor.bjitem1");
    EXPECT_EQ(f.Sheet(), nullptr);
    // The game's button fills the screen, so a tap that passed through the sheet would have been
    // counted.
    EXPECT_EQ(f.gameTaps, 0) << "taps on the sheet reached the game";
    EXPECT_EQ(f.rec.outsidePoll, 0);
    f.Tap(f.ts.scene().Find("UICanvas/gameButton"));
    EXPECT_EQ(f.gameTaps, 1) << "the game takes taps again once the sheet is gone";
}

TEST(DesktopStore, KeepsAPaidPurchaseUntilItIsConsumedAndOffersItAgainAtTheNextStart) {
    testing_support::TestDir dir("desktop-store");
    engine::DesktopStore::Config config;
    // All three fixtures below use this file. Each builds a new store on it, which stands for a
    // restart of the game, and the record is all that passes from one to the next.
    config.recordPath = (dir.Path() / "purchases.json").string();
    std::string receipt;
    {
        DesktopFixture f(config);
        f.ts.StepSeconds(0.5);
        f.desktop.Purchase("6,000 Chips");
        f.ts.Step(1);
        f.Tap(f.Sheet("buy"));
        ASSERT_EQ(f.Last(), "success com.vantor.bjitem2");
        receipt = f.rec.receipts.back();
        EXPECT_EQ(f.desktop.GetUnconsumed().size(), 1u);
    } // the game stopped before it consumed the purchase
    {
        DesktopFixture f(config);
        f.ts.StepSeconds(0.5);
        // The unconsumed purchase is offered after the product list, and as pending, not as a new
        // success. It carries the receipt of the first run.
        EXPECT_EQ(f.rec.events,
                  (std::vector<std::string>{"init", "products 4", "pending com.vantor.bjitem2"}));
        EXPECT_EQ(f.rec.receipts.back(), receipt);
        // A purchase is consumed by its receipt, since several purchases of one pack share the
        // same product id.
        f.desktop.Consume(receipt);
        EXPECT_TRUE(f.desktop.GetUnconsumed().empty());
    }
    {
        DesktopFixture f(config);
        f.ts.StepSeconds(0.5);
        EXPECT_EQ(f.Last(), "products 4") << "a consumed purchase is not offered again";
    }
    // A store that cannot record a purchase does not make it: the player is not charged.
    engine::DesktopStore::Config unwritable;
    // The parent of this path is a regular file, so nothing can be created below it, whatever
    // rights the user has.
    unwritable.recordPath = (dir.Path() / "purchases.json" / "x.json").string();
    DesktopFixture f(unwritable);
    f.ts.StepSeconds(0.5);
    engine::LogCapture log;
    f.desktop.Purchase("1,000 Chips");
    f.ts.Step(1);
    f.Tap(f.Sheet("buy"));
    // The failure comes only after the tap on buy, because the record is written at that point and
    // success is reported only when it has been kept.
    EXPECT_EQ(f.Last(), "failure com.vantor.bjitem1 the store cannot record the purchase");
    EXPECT_TRUE(log.Contains("cannot record the purchase, so it is not made"));
}

TEST(DesktopStore, TheBackKeyCancelsTheSheetsPurchase) {
    DesktopFixture f;
    f.ts.StepSeconds(0.5);
    EXPECT_FALSE(f.desktop.IsSheetShowing());
    f.desktop.Purchase("1,000 Chips");
    f.ts.Step(1);
    EXPECT_TRUE(f.desktop.IsSheetShowing());
    f.ts.scene().QueueBackKey();
    f.ts.Step(1);
    EXPECT_EQ(f.Last(), "canceled com.vantor.bjitem1");
    // The answer arrives in the frame that handles the key; the sheet is looked for one frame
    // later.
    f.ts.Step(1);
    EXPECT_EQ(f.Sheet(), nullptr);
    EXPECT_FALSE(f.desktop.IsSheetShowing());
}

TEST(DesktopStore, RefusesWhatItCannotSell) {
    DesktopFixture f;
    f.desktop.Purchase("1,000 Chips"); // before the list
    f.ts.Step(1);
    // The refusal is queued by the call itself, before the first poll adds "init", so it comes out
    // first.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"failure  store not ready", "init"}));
    EXPECT_EQ(f.Sheet(), nullptr);
    f.ts.StepSeconds(0.5);
    f.desktop.Purchase("2 Chips");
    f.ts.Step(1);
    EXPECT_EQ(f.Last(), "failure  unknown product 2 Chips");
    f.desktop.Purchase("6,000 Chips");
    // Refused without touching the sheet of the first purchase, which can still be bought below.
    f.desktop.Purchase("6,000 Chips");
    f.ts.Step(1);
    EXPECT_EQ(f.Last(), "failure com.vantor.bjitem2 another purchase is waiting");
    ASSERT_NE(f.Sheet(), nullptr) << "the first purchase still waits";
    f.Tap(f.Sheet("buy"));
    EXPECT_EQ(f.Last(), "success com.vantor.bjitem2");
}

TEST(DesktopStore, MissingProductFileFailsTheProductRequest) {
    testing_support::TestScene ts;
    engine::DesktopStore::Config config;
    config.productsPath = "store/no-such-file";
    engine::DesktopStore store(config);
    Recorder rec;
    store.SetListener(&rec);
    ts.scene().AddPoller([&] {
        store.Poll();
        return store.IsBusy();
    });
    engine::LogCapture log;
    ts.StepSeconds(0.5);
    // A missing file does not stop the store from initialising: "init" comes first and the failed
    // product request second.
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[1].rfind("products-failed", 0), 0u);
    // The log names the path, so a wrong setting can be found from it.
    EXPECT_TRUE(log.Contains("store/no-such-file"));
}

} // namespace

// --- keeping the frame loop awake

TEST(DesktopStore, KeepsTheGameAwakeOnlyWhileSomethingIsDueByTime) {
    DesktopFixture f;
    auto quiet = [&] { return f.ts.scene().IsQuiet(); };
    f.ts.Step(1);
    EXPECT_FALSE(quiet()) << "the product list is still due";
    f.ts.StepSeconds(0.35);
    ASSERT_EQ(f.Last(), "products 4");
    // Two more frames let the scene settle after the list was delivered.
    f.ts.Step(2);
    EXPECT_TRUE(quiet());

    f.desktop.Purchase("1,000 Chips");
    f.ts.Step(2);
    EXPECT_TRUE(quiet()) << "a sheet waiting for a tap needs no frames";
    f.Sheet()->Destroy(); // torn down without an answer: the store must notice and answer cancel
    f.ts.Step(1);
    EXPECT_FALSE(quiet()) << "slept before the store noticed its sheet was gone";
    // Stops as soon as the scene is quiet, and after three frames at most. The cancel must
    // therefore arrive before the game could go to sleep.
    for (int i = 0; i < 3 && !quiet(); ++i)
        f.ts.Step(1);
    EXPECT_EQ(f.Last(), "canceled com.vantor.bjitem1");
}

TEST(ScriptedStore, KeepsTheGameAwakeUntilADelayedAnswerIsDelivered) {
    StoreFixture f;
    engine::ScriptedStore store(FourPacks());
    store.SetPurchaseDelay(0.5);
    f.Attach(store);
    f.ts.Step(3);
    ASSERT_EQ(f.Last(), "products 4");
    EXPECT_TRUE(f.ts.scene().IsQuiet());
    store.Purchase("1,000 Chips"); // as a tap's handler does, inside a frame before the poll
    f.ts.Step(1);
    // Starts at 1 for the step just made. At 60 frames a second the half-second delay takes 30
    // frames, and the limit of 60 ends the loop if no answer comes.
    int frames = 1;
    for (; f.Last() != "success com.vantor.bjitem1" && frames < 60; ++frames) {
        // Checked before every further step: a single quiet frame would let the game sleep with
        // the answer still undelivered.
        EXPECT_FALSE(f.ts.scene().IsQuiet())
            << "quiet with the answer still due, after " << frames << " frames";
        f.ts.Step(1);
    }
    EXPECT_GE(frames, 30) << "answered before its half-second delay";
    EXPECT_EQ(f.Last(), "success com.vantor.bjitem1");
    // With the answer delivered nothing is due any more, so one more frame is enough for the scene
    // to go quiet.
    f.ts.Step(1);
    EXPECT_TRUE(f.ts.scene().IsQuiet());
}
