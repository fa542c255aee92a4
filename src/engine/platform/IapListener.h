#pragma once
// What an in-app purchase service tells the game. Every call comes on the main thread from the service's
// per-frame poll, never from inside the call that caused it. The defaults do nothing.
#include <string>
#include <vector>

#include "engine/platform/IapProduct.h"

namespace engine {

class IapListener {
public:
    virtual ~IapListener() = default;
    virtual void onInitialized(bool status) { (void)status; }
    virtual void onProductRequestSuccess(const std::vector<IapProduct>& products) { (void)products; }
    virtual void onProductRequestFailure(const std::string& message) { (void)message; }
    // product.receipt holds the receipt of this purchase.
    virtual void onSuccess(const IapProduct& product) { (void)product; }
    virtual void onFailure(const IapProduct& product, const std::string& message) {
        (void)product;
        (void)message;
    }
    virtual void onCanceled(const IapProduct& product) { (void)product; }
    // A purchase paid for earlier but never consumed (the game could not store it, or stopped first):
    // delivered once after the product list at every start until the game consumes it.
    virtual void onPendingPurchase(const IapProduct& product) { (void)product; }
    virtual void onRestored(const IapProduct& product) { (void)product; }
    virtual void onRestoreComplete(bool success, const std::string& message) {
        (void)success;
        (void)message;
    }
};

} // namespace engine
