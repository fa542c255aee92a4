#pragma once
// Base of the controls that take taps: interactable flag and the tint its graphics show. With sprite swap
// (fields "pressedSprite", "disabledSprite") the Image on the same node shows that face in that state,
// untinted, so a pressed or disabled control reads at a glance; a state without a face keeps the tint.
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class Selectable : public Component, public PointerTarget {
public:
    bool IsInteractable() const override { return mInteractable; }
    void SetInteractable(bool on);
    bool IsPressed() const { return mPressed; }
    bool IsHovered() const { return mHovered; }
    // Multiplied into the colour of graphics on the same node.
    Color GetTint() const;
    void SetStateSprites(SpritePtr pressed, SpritePtr disabled);
    // The face for the current state (disabled before pressed), or null to show the Image's own sprite.
    SpritePtr GetStateSprite() const;

    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void Configure(const ComponentFields& f) override;
    const Selectable* AsSelectable() const override { return this; }

private:
    void MarkDirty() const;
    SpritePtr mPressedSprite;
    SpritePtr mDisabledSprite;
    bool mInteractable = true;
    bool mPressed = false;
    bool mHovered = false;
};

} // namespace engine
