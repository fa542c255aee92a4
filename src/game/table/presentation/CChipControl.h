#pragma once
// One chip stack on the felt: up to ten chip images of one denomination ("chip1".."chip10") and the amount
// label "Text". The stack is shown exactly while its node is active. The twelve chip sprites are loaded
// once by the betting panel and shared by all five stacks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {
class Node;
class Text;
} // namespace engine

class CChipControl {
public:
    using SpriteList = std::vector<engine::SpritePtr>;
    using SharedSprites = std::shared_ptr<const SpriteList>;
    static constexpr int32_t MAX_CHIPS = 10;

    static std::unique_ptr<CChipControl> Create(engine::Node* target, SharedSprites chipSprite);
    CChipControl* Init(engine::Node* target, SharedSprites chipSprite);
    void InitChips();

    void Show(bool visible);
    bool IsVisible() const;
    // Images 0..count-1 shown with sprite chipIndex, the rest hidden.
    void ShowChip(int32_t count, int32_t chipIndex);
    void ShowChip(int32_t index, bool visible, int32_t chipIndex);
    void SetCredit(const std::string& text);
    void HideAllChips();
    void SetPos(float x, float y);
    void SetScale(float s);
    engine::Node* GetTarget() const { return mTarget.Get(); }
    // The engine's node is its own transform.
    engine::Node* GetTransform() const { return mTransform.Get(); }

    // For tests and the panel: the label text ("" without a label) and the number of images shown.
    std::string GetCredit() const;
    int32_t GetShownChipCount() const;
    // The transfer in flight; a new transfer stops the old one so two never pull the same stack.
    engine::TweenHandle& Transfer() { return mTransfer; }

private:
    engine::Handle<engine::Node> mTarget;
    engine::Handle<engine::Node> mTransform;
    engine::Handle<engine::Text> mCoinText;
    std::vector<engine::Handle<engine::Node>> mChips;
    SharedSprites mChipSprite;
    engine::TweenHandle mTransfer;
};
