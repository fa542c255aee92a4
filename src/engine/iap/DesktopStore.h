#pragma once
// The desktop's in-app purchase store. Its products come from a packaged file (StoreCatalog) and arrive a
// moment of game time after the store's first poll. A purchase puts the store's own confirmation sheet
// above the game: a node "StoreSheet" added as the last child of the scene root (so it draws on top and
// takes the taps), built from a template with the product's name and price and the buttons "buy" and
// "cancel" ("/StoreSheet/buy" for scripts). Buy answers success with a receipt no other purchase has,
// Cancel answers cancel. Everything runs on the game's clock, so IsRequestPending stays false.
//
// Like a phone store, it keeps every paid purchase until the game consumes it: the purchase is recorded
// (crash-safely, in Config::recordPath) before success is answered, and each one not yet consumed is
// offered again (onPendingPurchase) after the product list at the next start. A purchase that cannot be
// recorded is not made: it is answered with failure and the player is not charged.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/platform/InAppPurchaseService.h"

namespace engine {

class DesktopStore : public InAppPurchaseService {
public:
    struct Config {
        std::string productsPath = "store/products"; // resource path of the product file
        std::string sheetTemplate = "store/sheet";   // node template of the confirmation sheet
        double listDelay = 0.3;                      // seconds of game time from the first poll
        std::string recordPath; // file of the purchases not consumed yet; empty: kept in memory only
    };
    DesktopStore();
    explicit DesktopStore(Config config);
    ~DesktopStore() override;

    void Purchase(const std::string& productName) override;
    void RestorePurchases() override;
    void Consume(const std::string& receipt) override;
    // Paid purchases the game has not consumed, oldest first.
    const std::vector<IapProduct>& GetUnconsumed() const { return mUnconsumed; }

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
    void LoadRecord();
    bool WriteRecord(std::string& error) const;

    Config mConfig;
    bool mStarted = false;
    bool mListRequested = false;
    double mElapsed = 0;
    Handle<Node> mSheet;
    bool mPending = false;
    IapProduct mPendingProduct;
    uint64_t mReceiptCount = 0;
    std::string mReceiptPrefix;
    std::vector<IapProduct> mUnconsumed;
};

} // namespace engine
