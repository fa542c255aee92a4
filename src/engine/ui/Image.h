#pragma once
// A UI image: its sprite stretched over the node's rectangle, or a plain colour rectangle without one. An
// image whose scene names a sprite that is missing draws nothing (not a plain rectangle over everything);
// the missing sprite is logged once when the scene loads.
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
    bool mSpriteMissing = false; // a sprite was named but not found: draw nothing until one is set
};

} // namespace engine
