#pragma once
// Base of the controls that take taps: interactable flag and the tint its graphics show.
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

    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void Configure(const ComponentFields& f) override;
    const Selectable* AsSelectable() const override { return this; }

private:
    void MarkDirty() const;
    bool mInteractable = true;
    bool mPressed = false;
    bool mHovered = false;
};

} // namespace engine
