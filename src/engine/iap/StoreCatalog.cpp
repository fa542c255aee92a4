/*
 * Turns the product file into a list that is accepted whole or not at all: Load fetches the text
 * and Parse checks it, and the first bad entry rejects the entire file with a reason in error.
 */
#include "engine/iap/StoreCatalog.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/ResourceLoader.h"

namespace engine {

std::optional<std::vector<IapProduct>> StoreCatalog::Parse(const std::string& text, std::string& error) {
    // Exceptions are switched off, so malformed text gives a discarded value that the next test
    // catches. An empty products array passes and gives an empty list.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        error = "product file is not {\"products\": [...]}";
        return std::nullopt;
    }
    std::vector<IapProduct> out;
    std::set<std::string> ids, names;
    for (const auto& p : doc["products"]) {
        // A missing key, a value that is not a string and an entry that is not an object all read
        // as empty text. A price written as the number 0.99 is therefore refused below.
        auto str = [&](const char* key) {
            return p.is_object() && p.contains(key) && p[key].is_string() ? p[key].get<std::string>()
                                                                          : std::string();
        };
        IapProduct product;
        product.id = str("id");
        product.name = str("name");
        product.price = str("price");
        if (product.id.empty() || product.name.empty() || product.price.empty()) {
            // Each earlier entry was added to out, so its size plus one is the position counted
            // from 1: a fault in the third entry reports "product 3".
            error = "product " + std::to_string(out.size() + 1) + " needs an id, a name and a price";
            return std::nullopt;
        }
        if (!ids.insert(product.id).second || !names.insert(product.name).second) {
            error = "product " + product.id + " is listed twice";
            return std::nullopt;
        }
        product.type = str("type");
        product.title = str("title");
        product.description = str("description");
        product.currencyCode = str("currencyCode");
        // This field is optional: a value that is not a number is ignored and the product keeps
        // its default.
        if (p.contains("priceValue") && p["priceValue"].is_number())
            product.priceValue = p["priceValue"].get<double>();
        out.push_back(std::move(product));
    }
    return out;
}

std::optional<std::vector<IapProduct>> StoreCatalog::Load(const std::string& resourcePath,
                                                          std::string& error) {
    ResourceLoader* loader = ResourceLoader::Current();
    const auto bytes = loader ? loader->LoadText(resourcePath) : std::nullopt;
    // A missing loader and a missing resource end in the same error.
    if (!bytes) {
        error = "product file " + resourcePath + " not found";
        return std::nullopt;
    }
    return Parse(std::string(bytes->begin(), bytes->end()), error);
}

} // namespace engine
