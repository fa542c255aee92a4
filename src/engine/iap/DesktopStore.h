#pragma once
// The desktop's in-app purchase store. Its products come from a packaged file (StoreCatalog) and arrive a
// moment of game time after the store's first poll. A purchase puts the store's own confirmation sheet
// above the game: a node "StoreSheet" added as the last child of the scene root (so it draws on top and
// takes the taps), built from a template with the product's name and price and the buttons "buy" and
// "cancel" ("/StoreSheet/buy" for scripts). Buy answers success with a receipt no other purchase has,
// Cancel answers cancel. Everything runs on the game's clock, so IsRequestPending stays false.
#include <cstdint>
#include <string>

#include "engine/core/Node.h"
#include "engine/platform/InAppPurchaseService.h"

namespace engine {

class DesktopStore : public InAppPurchaseService {
public:
    struct Config {
        std::string productsPath = "store/products"; // resource path of the product file
        std::string sheetTemplate = "store/sheet";   // node template of the confirmation sheet
        double listDelay = 0.3;                      // seconds of game time from the first poll
    };
    DesktopStore();
    explicit DesktopStore(Config config);
    ~DesktopStore() override;

    void Purchase(const std::string& productName) override;
    void RestorePurchases() override;

    // The sheet of the purchase that waits for Buy or Cancel; null when none.
    Node* GetSheet() const { return mSheet.Get(); }
    // The back key cancels the sheet's purchase, as on a phone's store sheet.
    bool IsSheetShowing() const override { return mPending && mSheet; }

protected:
    void Advance(double seconds) override;
    // The list is due by time; a sheet that went away unanswered is noticed on the next poll. A sheet on
    // screen waits for a tap, which needs no frames.
    bool HasTimedWork() const override { return !mStarted || !mListRequested || (mPending && !mSheet); }

private:
    enum class Answer { Buy, Cancel };
    void Respond(Answer answer);
    std::string NewReceipt();

    Config mConfig;
    bool mStarted = false;
    bool mListRequested = false;
    double mElapsed = 0;
    Handle<Node> mSheet;
    bool mPending = false;
    IapProduct mPendingProduct;
    uint64_t mReceiptCount = 0;
    std::string mReceiptPrefix;
};

} // namespace engine
