/*
 * Plays a store whose answers are set in advance and handed out by Advance. Purchase only queues a
 * known product with its outcome and delay; a later poll counts the delay down, posts the answer
 * and, on success, keeps the purchase in mUnconsumed until Consume removes it. Unlike a store with
 * a confirmation sheet, it lets several purchases wait at once.
 */
#include "engine/iap/ScriptedStore.h"

namespace engine {

ScriptedStore::ScriptedStore(std::vector<IapProduct> products) : mCatalog(std::move(products)) {}

void ScriptedStore::RequestProducts() {
    mListDue = true;
    // Before the first poll this value does not last, since Advance sets the full delay when it
    // starts; afterwards the list is due on the next poll.
    mListLeft = mStarted ? 0 : mListDelay;
}

std::optional<ScriptedStore::Outcome> ScriptedStore::ParseOutcome(const std::string& word) {
    if (word == "success")
        return Outcome::Success;
    if (word == "fail")
        return Outcome::Fail;
    if (word == "cancel")
        return Outcome::Cancel;
    return std::nullopt;
}

void ScriptedStore::Advance(double seconds) {
    if (!mStarted) {
        mStarted = true;
        PostInitialized(true);
        mListDue = true;
        mListLeft = mListDelay;
    } else if (mListDue) {
        mListLeft -= seconds;
    }
    if (mListDue && mListLeft <= 1e-9) {
        mListDue = false;
        // A failure is used once: clearing the message lets the next RequestProducts deliver the
        // catalog.
        if (!mListFailure.empty()) {
            PostProductFailure(mListFailure);
            mListFailure.clear();
        } else {
            PostProducts(mCatalog);
        }
    }
    for (size_t i = 0; i < mInFlight.size();) {
        InFlight& f = mInFlight[i];
        // The delay is checked before it is reduced, so the answer comes one poll after it runs
        // out: 0.5 s with polls of 0.25 s is answered on the third poll.
        if (f.left > 1e-9) {
            f.left -= seconds;
            ++i;
            continue;
        }
        // The data is taken out first because f refers to the element that erase removes. The
        // index then stays, as the next purchase has moved into its place.
        IapProduct product = std::move(f.product);
        const Outcome outcome = f.outcome;
        mInFlight.erase(mInFlight.begin() + static_cast<long>(i));
        if (outcome == Outcome::Success) {
            product.receipt = "scripted-receipt-" + std::to_string(++mReceiptCount);
            mUnconsumed.push_back(product);
            if (mAnswerTwice)
                PostSuccess(product);
            PostSuccess(std::move(product));
        } else if (outcome == Outcome::Fail) {
            PostFailure(std::move(product), "scripted failure");
        } else {
            PostCanceled(std::move(product));
        }
    }
}

void ScriptedStore::Purchase(const std::string& productName) {
    ++mPurchaseCount;
    mLastName = productName;
    const IapProduct* product = FindByName(productName);
    if (!product) {
        IapProduct unknown;
        unknown.name = productName;
        PostFailure(unknown, "unknown product " + productName);
        return;
    }
    Outcome outcome = mDefault;
    // An unknown name has returned above, so it does not use up a queued outcome.
    if (!mNext.empty()) {
        outcome = mNext.front();
        mNext.pop_front();
    }
    mInFlight.push_back({*product, outcome, mPurchaseDelay});
}

void ScriptedStore::Consume(const std::string& receipt) {
    std::erase_if(mUnconsumed, [&](const IapProduct& p) { return p.receipt == receipt; });
}

void ScriptedStore::DeliverPending() {
    for (const IapProduct& p : mUnconsumed)
        PostPending(p);
}

void ScriptedStore::RestorePurchases() {
    PostRestoreComplete(true, "");
}

} // namespace engine
