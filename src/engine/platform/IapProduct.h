#pragma once
// One product of an in-app purchase store, as the store reports it. The game reads id, name, price and
// receipt; the other fields are there for phone stores and may stay empty.
#include <string>

namespace engine {

struct IapProduct {
    std::string id;      // the store's product id ("com.vantor.bjitem1")
    std::string name;    // the name the store knows the product by; purchases are made by this name
    std::string price;   // the price text in the player's currency, ready to show
    std::string receipt; // proof of a completed purchase; empty in a product list
    std::string type;    // "consumable", ...
    std::string title;
    std::string description;
    double priceValue = 0;
    std::string currencyCode;
    std::string receiptPayload;

    bool IsEmpty() const { return id.empty() && name.empty(); }
};

} // namespace engine
