#pragma once
// Base of everything that draws with a colour (Image, SpriteRenderer, Text). Colour alpha is what fades.
#include "engine/core/Component.h"
#include "engine/core/DrawList.h"
#include "engine/core/Fadable.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component, public Drawable, public RaycastTarget, public Fadable {
public:
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& c);
    float GetAlpha() const { return mColor.a; }
    void SetAlpha(float a);
    bool IsRaycastTarget() const override { return mRaycastTarget; }
    void SetRaycastTarget(bool on) { mRaycastTarget = on; }
    // Scene field "hitSize": [w, h]; each side of the hit rectangle is the larger of this and the node's.
    Vec2 GetHitSize() const override { return mHitSize; }
    void SetHitSize(const Vec2& size) { mHitSize = size; }
    void Configure(const ComponentFields& f) override;
    const Drawable* AsDrawable() const override { return this; }
    const RaycastTarget* AsRaycastTarget() const override { return this; }
    Fadable* AsFadable() override { return this; }
    float GetFadeAlpha() const override { return GetAlpha(); }
    void SetFadeAlpha(float a) override { SetAlpha(a); }

protected:
    // The colour with the tint of a button or toggle on the same node (disabled, pressed).
    Color EffectiveColor() const;
    void MarkDirty() const;

    Color mColor;
    bool mRaycastTarget = true;
    Vec2 mHitSize{};
};

} // namespace engine
