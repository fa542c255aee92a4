#pragma once
// The one purchase manager between the shop and the platform's in-app purchase service, a component on
// the purchase node ("/IAP", switched on by the game manager at start). It keeps the service's product
// list, is ready once a list arrived (not after a failed request), starts a purchase and hands the
// service's answer to the single waiting callback. The service calls its handlers on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/IapListener.h"
#include "engine/platform/IapProduct.h"

namespace engine {
class InAppPurchaseService;
}

namespace INAPPPURCHASE {

class CMobileInappManager : public engine::Component, public engine::IapListener {
public:
    using Product = engine::IapProduct;
    using OnInappPurchaseCallback = std::function<void(bool isSucceeded, const std::string& receipt)>;

    // The manager, or null before its creation (and after it was destroyed).
    static CMobileInappManager* GetInstance() { return mInstance; }

    bool IsReady() const { return mIsReady; }
    int GetProductCount() const;
    // index 0..count-1; an empty record outside.
    Product GetProduct(int index) const;
    // The first record with that id; an empty record when none (or no list yet).
    Product GetProductById(const std::string& id) const;
    // Replaces any pending callback and asks the service to buy the product under its record's name.
    void PurchaseItem(const std::string& itemId, OnInappPurchaseCallback callback);
    // Calls the pending callback, then forgets it. A callback that throws is dropped and stays pending.
    void InvokeCallback(bool isSucceeded, const std::string& receipt);

    void onInitialized(bool status) override;
    void onProductRequestSuccess(const std::vector<Product>& products) override;
    void onProductRequestFailure(const std::string& message) override;
    void onSuccess(const Product& product) override;
    void onFailure(const Product& product, const std::string& message) override;
    void onCanceled(const Product& product) override;
    void onPendingPurchase(const Product& product) override;
    void onRestored(const Product& product) override;
    void onRestoreComplete(bool success, const std::string& message) override;

    void Awake() override;
    void OnDestroy() override;

    bool IsWaiting() const { return static_cast<bool>(mCallback); }
    // Why the last product request failed; empty while none failed (or a later one succeeded).
    const std::string& GetProductFailure() const { return mProductFailure; }
    // The purchase with this receipt is stored: the service may forget it.
    void Consume(const std::string& receipt);

private:
    static CMobileInappManager* mInstance;

    bool mIsReady = false;
    engine::InAppPurchaseService* mIap = nullptr;
    std::optional<std::vector<Product>> mProductList;
    OnInappPurchaseCallback mCallback;
    uint64_t mPurchaseSerial = 0;
    std::string mProductFailure;
};

} // namespace INAPPPURCHASE
