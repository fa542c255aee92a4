#pragma once
// A UI image: its sprite stretched over the node's rectangle, or a plain colour rectangle without one.
#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return mSprite; }
    void SetSprite(SpritePtr sprite);
    // Sets the node's rectangle to the sprite's logical size.
    void SetNativeSize();
    void CollectDraw(const Mat4& world, DrawList& out) const override;
    void Configure(const ComponentFields& f) override;

private:
    SpritePtr mSprite;
};

} // namespace engine
