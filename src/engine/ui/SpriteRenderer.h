#pragma once
// A world sprite (a card): drawn at the sprite's logical size unless a size is given; never takes taps.
#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SpriteRenderer : public Graphic {
public:
    SpriteRenderer() { mRaycastTarget = false; }
    const SpritePtr& GetSprite() const { return mSprite; }
    void SetSprite(SpritePtr sprite);
    // (0, 0): the sprite's own size.
    void SetDrawSize(Vec2 size) { mDrawSize = size; }
    Vec2 GetDrawSize() const;
    bool IsRaycastTarget() const override { return false; }
    void CollectDraw(const Mat4& world, DrawList& out) const override;
    void Configure(const ComponentFields& f) override;

private:
    SpritePtr mSprite;
    Vec2 mDrawSize{};
};

} // namespace engine
