#include "engine/platform/InAppPurchaseService.h"

#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

void InAppPurchaseService::SetListener(IapListener* listener) {
    if (listener == mListener)
        return;
    mListener = listener;
    if (!listener)
        return;
    // Replay what a late listener missed; the queue keeps it out of this call.
    if (mInitialized)
        Post([](IapListener& l) { l.onInitialized(true); });
    if (mHaveProducts)
        Post([products = mProducts](IapListener& l) { l.onProductRequestSuccess(products); });
}

void InAppPurchaseService::Poll() {
    Advance(Clock::Get().FrameTime());
    // Only what was queued before this delivery runs now; a listener's reaction waits for the next frame.
    std::deque<std::function<void(IapListener&)>> due;
    due.swap(mQueue);
    for (auto& call : due) {
        try {
            // Without a listener the state still moves on (the product list is kept).
            static IapListener nobody;
            call(mListener ? *mListener : nobody);
        } catch (const std::exception& e) {
            Log::Error(std::string("in-app purchase listener: ") + e.what());
        } catch (...) {
            Log::Error("in-app purchase listener: unknown exception");
        }
    }
}

void InAppPurchaseService::Post(std::function<void(IapListener&)> call) {
    mQueue.push_back(std::move(call));
}

void InAppPurchaseService::PostInitialized(bool status) {
    Post([this, status](IapListener& l) {
        mInitialized = mInitialized || status;
        l.onInitialized(status);
    });
}
void InAppPurchaseService::PostProducts(std::vector<IapProduct> products) {
    Post([this, products = std::move(products)](IapListener& l) {
        mProducts = products;
        mHaveProducts = true;
        l.onProductRequestSuccess(mProducts);
    });
}
void InAppPurchaseService::PostProductFailure(std::string message) {
    Post([message = std::move(message)](IapListener& l) { l.onProductRequestFailure(message); });
}
void InAppPurchaseService::PostSuccess(IapProduct product) {
    Post([product = std::move(product)](IapListener& l) { l.onSuccess(product); });
}
void InAppPurchaseService::PostFailure(IapProduct product, std::string message) {
    Post([product = std::move(product), message = std::move(message)](IapListener& l) {
        l.onFailure(product, message);
    });
}
void InAppPurchaseService::PostCanceled(IapProduct product) {
    Post([product = std::move(product)](IapListener& l) { l.onCanceled(product); });
}
void InAppPurchaseService::PostPending(IapProduct product) {
    Post([product = std::move(product)](IapListener& l) { l.onPendingPurchase(product); });
}
void InAppPurchaseService::PostRestored(IapProduct product) {
    Post([product = std::move(product)](IapListener& l) { l.onRestored(product); });
}
void InAppPurchaseService::PostRestoreComplete(bool success, std::string message) {
    Post([success, message = std::move(message)](IapListener& l) { l.onRestoreComplete(success, message); });
}

const IapProduct* InAppPurchaseService::FindByName(const std::string& name) const {
    for (const auto& p : mProducts)
        if (p.name == name)
            return &p;
    return nullptr;
}

} // namespace engine
