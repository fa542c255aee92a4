#pragma once
// The product list of the desktop and scripted stores, read from a packaged JSON file (a setting of the
// build, see TABLORA_STORE_PRODUCTS_FILE):
//   {"products": [{"id": "...", "name": "...", "price": "...", "type": "consumable",
//                  "title": "...", "description": "...", "priceValue": 0.99, "currencyCode": "USD"}]}
// id, name and price are required and must be unique per id and name.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/IapProduct.h"

namespace engine {

class StoreCatalog {
public:
    // Parses the file's text; none with the reason in error when it is damaged.
    static std::optional<std::vector<IapProduct>> Parse(const std::string& json, std::string& error);
    // Loads the resource (for example "store/products") through the current resource loader.
    static std::optional<std::vector<IapProduct>> Load(const std::string& resourcePath, std::string& error);
};

} // namespace engine
