#pragma once
// One row of the shop: four icons (one shown), the chip text, the price text and the buy button.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include <functional>

namespace engine {
class Node;
class Text;
} // namespace engine

class CShopItem {
public:
    static std::unique_ptr<CShopItem> Create(engine::Node* target);

    void Init(engine::Node* target);
    void Show(bool visible);
    // Shows icon index (0..3) and hides the other three.
    void ShowIcon(int index);
    void ShowIconOnly(int index, bool visible);
    void SetItemName(const std::string& name);
    void SetPrice(const std::string& price);
    void SetBuyButtonListener(std::function<void()> listener);

    std::string GetItemName() const;
    std::string GetPrice() const;

private:
    engine::Node* Icon(int index) const;

    engine::Handle<engine::Node> mTarget;
    engine::Handle<engine::Node> mIcon1;
    engine::Handle<engine::Node> mIcon2;
    engine::Handle<engine::Node> mIcon3;
    engine::Handle<engine::Node> mIcon4;
    engine::Handle<engine::Text> mChip;
    engine::Handle<engine::Text> mPrice;
};
