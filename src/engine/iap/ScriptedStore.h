#pragma once
// An in-app purchase store for tests: the product list, its delay or failure and the answer to each
// purchase are set by the test or a script ("purchase success|fail|cancel"). Delays run on the game's
// clock. Answers: success carries the receipt "scripted-receipt-N"; fail answers onFailure with
// "scripted failure"; cancel answers onCanceled.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/InAppPurchaseService.h"

namespace engine {

class ScriptedStore : public InAppPurchaseService {
public:
    enum class Outcome { Success, Fail, Cancel };

    explicit ScriptedStore(std::vector<IapProduct> products = {});

    // Before the first poll: the list arrives this many seconds after it (default 0).
    void SetListDelay(double seconds) { mListDelay = seconds; }
    // The next product request fails with this message instead of delivering the list.
    void FailProductList(std::string message) { mListFailure = std::move(message); }
    // Asks for the list again (after a failure, or to deliver changed products).
    void RequestProducts();
    void SetProducts(std::vector<IapProduct> products) { mCatalog = std::move(products); }

    // How the next purchase is answered (once); later purchases get the default (success unless set).
    void SetNextOutcome(Outcome outcome) { mNext.push_back(outcome); }
    void SetDefaultOutcome(Outcome outcome) { mDefault = outcome; }
    // Seconds of game time between a purchase and its answer (default 0: the next poll).
    void SetPurchaseDelay(double seconds) { mPurchaseDelay = seconds; }

    void Purchase(const std::string& productName) override;
    void RestorePurchases() override;
    void Consume(const std::string& receipt) override;

    // Each success is answered twice (a store that repeats itself): the game must credit it once.
    void SetAnswerTwice(bool twice) { mAnswerTwice = twice; }
    // Successful purchases the game has not consumed yet, oldest first.
    const std::vector<IapProduct>& GetUnconsumed() const { return mUnconsumed; }
    // Offers every unconsumed purchase again, as a store does at the next start.
    void DeliverPending();

    int GetPurchaseCount() const { return mPurchaseCount; }
    const std::string& GetLastPurchaseName() const { return mLastName; }
    static std::optional<Outcome> ParseOutcome(const std::string& word);

protected:
    void Advance(double seconds) override;
    bool HasTimedWork() const override { return !mStarted || mListDue || !mInFlight.empty(); }

private:
    struct InFlight {
        IapProduct product;
        Outcome outcome;
        double left;
    };
    std::vector<IapProduct> mCatalog;
    double mListDelay = 0;
    double mListLeft = 0;
    bool mStarted = false;
    bool mListDue = false;
    std::string mListFailure;
    std::deque<Outcome> mNext;
    Outcome mDefault = Outcome::Success;
    double mPurchaseDelay = 0;
    std::vector<InFlight> mInFlight;
    int mPurchaseCount = 0;
    int mReceiptCount = 0;
    std::string mLastName;
    bool mAnswerTwice = false;
    std::vector<IapProduct> mUnconsumed;
};

} // namespace engine
