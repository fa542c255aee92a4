/*
 * Runs a local shop from its polls: the first Advance announces the store, and once listDelay has
 * passed one loads the products and then the saved purchases. Purchase shows the sheet and returns
 * at once; mPending, mPendingProduct and mSheet carry the open question until a button, the back
 * key or the loss of the sheet settles it. mUnconsumed is the list in memory and the record file
 * its copy on disk, so Respond and Consume write the file when they change the list.
 */
#include "engine/iap/DesktopStore.h"

#include <cstdio>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/ResourceLoader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/iap/StoreCatalog.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

DesktopStore::DesktopStore() : DesktopStore(Config{}) {}

DesktopStore::DesktopStore(Config config) : mConfig(std::move(config)) {
    // A fresh random prefix per run plus a counter: receipts never repeat, across runs included.
    std::random_device rd;
    char prefix[40];
    // Three characters of "DS-", four times eight hex digits and the terminator make 36, so the
    // buffer of 40 holds the whole prefix.
    std::snprintf(prefix, sizeof prefix, "DS-%08x%08x%08x%08x", rd(), rd(), rd(), rd());
    mReceiptPrefix = prefix;
}

DesktopStore::~DesktopStore() {
    // The sheet's buttons have listeners that capture this store, so the sheet must not stay on
    // screen after it.
    if (Node* sheet = mSheet.Get())
        sheet->Destroy();
}

void DesktopStore::Advance(double seconds) {
    // The seconds of the first poll are not counted. With a listDelay of 0.3 and polls of 0.1 s
    // the list comes on the fourth poll; with a delay of 0 it comes on the first.
    if (!mStarted) {
        mStarted = true;
        PostInitialized(true);
    } else {
        mElapsed += seconds;
    }
    // The margin absorbs rounding in the summed steps: 0.2999999999 counts as 0.3. The flag is set
    // before loading, so a failed load is not tried again.
    if (!mListRequested && mElapsed + 1e-9 >= mConfig.listDelay) {
        mListRequested = true;
        std::string error;
        if (auto products = StoreCatalog::Load(mConfig.productsPath, error)) {
            PostProducts(std::move(*products));
            LoadRecord();
            for (const IapProduct& p : mUnconsumed)
                PostPending(p);
        } else {
            Log::Error("desktop store: " + error);
            PostProductFailure(error);
        }
    }
    // This comes before the check for a lost sheet: Respond clears mPending, so one purchase is
    // not cancelled twice in the same poll.
    if (IsSheetShowing())
        if (Scene* scene = Scene::Current(); scene && scene->GetBackKeyDown())
            Respond(Answer::Cancel);
    // A sheet that went away without an answer (its scene was torn down) counts as cancelled.
    if (mPending && !mSheet) {
        mPending = false;
        PostCanceled(mPendingProduct);
    }
}

void DesktopStore::Purchase(const std::string& productName) {
    const IapProduct* product = FindByName(productName);
    if (!product) {
        IapProduct unknown;
        unknown.name = productName;
        PostFailure(unknown, GetProducts().empty() ? "store not ready" : "unknown product " + productName);
        return;
    }
    if (mPending) {
        PostFailure(*product, "another purchase is waiting");
        return;
    }
    Scene* scene = Scene::Current();
    ResourceLoader* resources = ResourceLoader::Current();
    Node* sheet = scene && resources
                      ? SceneLoader::Instantiate(mConfig.sheetTemplate, *scene->GetRoot(), *resources)
                      : nullptr;
    // Covers a missing scene, a missing resource loader and a template that gives no node.
    // mPending is still false here, so a later Purchase can try again.
    if (!sheet) {
        Log::Error("desktop store: cannot show the purchase sheet " + mConfig.sheetTemplate);
        PostFailure(*product, "store sheet missing");
        return;
    }
    sheet->SetName("StoreSheet");
    auto setText = [&](const char* path, const std::string& text) {
        if (Node* n = sheet->Find(path))
            if (auto* t = n->GetComponent<Text>())
                t->SetText(text);
    };
    setText("name", product->name);
    setText("price", product->price);
    // The answer is captured by value because the listener runs after this function has returned.
    // If a button is missing the sheet still opens, and the back key can cancel it.
    auto onClick = [&](const char* path, Answer answer) {
        Button* b = nullptr;
        if (Node* n = sheet->Find(path))
            b = n->GetComponent<Button>();
        if (b)
            b->AddClickListener([this, answer] { Respond(answer); });
        else
            Log::Error(std::string("desktop store: sheet has no button ") + path);
    };
    onClick("buy", Answer::Buy);
    onClick("cancel", Answer::Cancel);
    mSheet = sheet;
    mPending = true;
    mPendingProduct = *product;
}

void DesktopStore::Respond(Answer answer) {
    if (!mPending)
        return; // a second tap in the same frame
    // Cleared before the sheet goes and before an answer is posted: Advance reads a pending
    // purchase without a sheet as a cancel, which would add a second answer.
    mPending = false;
    if (Node* sheet = mSheet.Get())
        sheet->Destroy();
    mSheet.Reset();
    IapProduct product = mPendingProduct;
    if (answer == Answer::Buy) {
        product.receipt = NewReceipt();
        // Recorded before it is answered: a game that dies or cannot store it finds it at the next start.
        mUnconsumed.push_back(product);
        std::string error;
        if (!WriteRecord(error)) {
            // The new purchase is the last element, so this undoes exactly that one. Left in, it
            // would be saved by the next successful write and later offered as paid.
            mUnconsumed.pop_back();
            Log::Error("desktop store: cannot record the purchase, so it is not made: " + error);
            PostFailure(std::move(product), "the store cannot record the purchase");
            return;
        }
        Log::Info("desktop store: purchased " + product.id);
        PostSuccess(std::move(product));
    } else {
        PostCanceled(std::move(product));
    }
}

void DesktopStore::RestorePurchases() {
    // Every pack is consumable: there is nothing to restore.
    PostRestoreComplete(true, "");
}

void DesktopStore::Consume(const std::string& receipt) {
    const auto before = mUnconsumed.size();
    std::erase_if(mUnconsumed, [&](const IapProduct& p) { return p.receipt == receipt; });
    // An unknown or already consumed receipt removes nothing, so the file is not rewritten.
    if (mUnconsumed.size() == before)
        return;
    std::string error;
    // Not fatal: the game keeps the receipts it credited and never credits one twice.
    if (!WriteRecord(error))
        Log::Error("desktop store: cannot record a consumed purchase: " + error);
}

void DesktopStore::LoadRecord() {
    if (mConfig.recordPath.empty())
        return;
    std::error_code ec;
    const auto bytes = FileSystem::ReadFile(mConfig.recordPath, &ec, 1 << 20);
    if (!bytes) {
        // A missing file is normal before the first purchase and is not logged.
        if (ec != std::errc::no_such_file_or_directory)
            Log::Error("desktop store: cannot read " + mConfig.recordPath + ": " + ec.message());
        return;
    }
    const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("unconsumed") ||
        !doc["unconsumed"].is_array()) {
        Log::Error("desktop store: " + mConfig.recordPath + " is damaged; its purchases are not offered");
        return;
    }
    for (const auto& entry : doc["unconsumed"]) {
        auto text = [&](const char* key) {
            const auto it = entry.find(key);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        if (!entry.is_object())
            continue;
        // Only these three fields are recorded, so a purchase read back has no price or title from
        // the file. Keep the keys in step with WriteRecord.
        IapProduct p;
        p.id = text("id");
        p.name = text("name");
        p.receipt = text("receipt");
        // Consume finds a purchase by its receipt, so an entry without one could not be told
        // apart; it is skipped and the rest of the list is still read.
        if (!p.id.empty() && !p.receipt.empty())
            mUnconsumed.push_back(std::move(p));
    }
}

bool DesktopStore::WriteRecord(std::string& error) const {
    if (mConfig.recordPath.empty())
        return true;
    // An explicit array makes an empty list come out as [] and not null, which LoadRecord would
    // reject as damaged.
    nlohmann::json list = nlohmann::json::array();
    for (const IapProduct& p : mUnconsumed)
        list.push_back({{"id", p.id}, {"name", p.name}, {"receipt", p.receipt}});
    const nlohmann::json doc = {{"unconsumed", list}};
    return FileSystem::WriteFileAtomic(mConfig.recordPath, doc.dump(2) + "\n", &error);
}

std::string DesktopStore::NewReceipt() {
    // The first receipt ends in "-1", the next in "-2". A purchase that could not be recorded has
    // used up its number, so gaps can occur but no number comes back within a run.
    return mReceiptPrefix + "-" + std::to_string(++mReceiptCount);
}

} // namespace engine
