#pragma once
// The in-app purchase service: a store that delivers its product list by itself shortly after it starts
// (its first poll), buys a product by name and answers every purchase with exactly one of success, failure
// or cancel. Notifications are queued and delivered to the one listener from Poll, which the platform
// calls once per frame after the tweens; nothing is ever called back from inside Purchase or
// SetListener. Backends: the desktop store (its own confirmation sheet), a scripted store for tests; phone
// stores plug in behind the same calls.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/IapListener.h"
#include "engine/platform/IapProduct.h"

namespace engine {

class InAppPurchaseService {
public:
    virtual ~InAppPurchaseService() = default;

    // The one listener (not owned; null to stop). A listener set after the service initialised or after
    // the product list arrived is sent onInitialized and the list on the next poll, so it does not matter
    // who comes first. Clear it before the listener is destroyed.
    void SetListener(IapListener* listener);
    IapListener* GetListener() const { return mListener; }

    // Buys the product of that name; the answer comes through the listener.
    virtual void Purchase(const std::string& productName) = 0;
    // Tells the store that the purchase with this receipt has been delivered and stored by the game: the
    // store forgets it. Until then a store keeps a paid purchase and offers it again (onPendingPurchase)
    // at the next start, as phone stores do with unfinished transactions.
    virtual void Consume(const std::string& receipt) { (void)receipt; }
    // Restores earlier non-consumable purchases: onRestored for each, then onRestoreComplete.
    virtual void RestorePurchases() = 0;
    // True while the service waits on something outside the game's clock (a store's own process, the
    // network); headless runs then follow the real clock. A store that runs on game time answers false.
    virtual bool IsRequestPending() const { return false; }

    // True while the store's own purchase sheet is in front of the game: the back key is the sheet's then
    // (it cancels the purchase), not the game's. A phone store's sheet takes the key before the game sees it.
    virtual bool IsSheetShowing() const { return false; }
    // The last product list delivered (empty before the first).
    const std::vector<IapProduct>& GetProducts() const { return mProducts; }
    bool IsInitialized() const { return mInitialized; }

    // Once per frame on the main thread: lets the backend work (Advance), then delivers what is queued.
    void Poll();
    // True while a poll has something to do: a notification queued, a request pending, or backend work due
    // on the game's clock (HasTimedWork). False while the service only waits for the player.
    bool IsBusy() const { return !mQueue.empty() || IsRequestPending() || HasTimedWork(); }

protected:
    // Backend work of one frame; seconds is the frame time of the game's clock.
    virtual void Advance(double seconds) = 0;
    // True while Advance has work that comes due by game time alone (a list or an answer after a delay).
    virtual bool HasTimedWork() const = 0;

    // Queue notifications (delivered from the next Poll, in order).
    void PostInitialized(bool status);
    void PostProducts(std::vector<IapProduct> products);
    void PostProductFailure(std::string message);
    void PostSuccess(IapProduct product);
    void PostFailure(IapProduct product, std::string message);
    void PostCanceled(IapProduct product);
    void PostPending(IapProduct product);
    void PostRestored(IapProduct product);
    void PostRestoreComplete(bool success, std::string message);

    // The product of that name in the last list; null if none.
    const IapProduct* FindByName(const std::string& name) const;

private:
    void Post(std::function<void(IapListener&)> call);

    IapListener* mListener = nullptr;
    std::deque<std::function<void(IapListener&)>> mQueue;
    std::vector<IapProduct> mProducts;
    bool mInitialized = false;
    bool mHaveProducts = false;
};

} // namespace engine
