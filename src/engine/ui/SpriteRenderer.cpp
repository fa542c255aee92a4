/*
 * Draws one sprite as a quad with the component's own colour, sized by an explicit draw size or
 * else by the sprite.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/assets/ComponentFields.h"

namespace engine {

void SpriteRenderer::SetSprite(SpritePtr sprite) {
    if (mSprite == sprite)
        return;
    mSprite = std::move(sprite);
    MarkDirty();
}

Vec2 SpriteRenderer::GetDrawSize() const {
    // Both sides must be positive to count: (100, 0) still gives the sprite's size.
    if (mDrawSize.x > 0 && mDrawSize.y > 0)
        return mDrawSize;
    return mSprite ? Vec2{mSprite->width, mSprite->height} : Vec2{};
}

void SpriteRenderer::CollectDraw(const Mat4& world, DrawList& out) const {
    if (!mSprite || mColor.a <= 0.0f)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.sprite = mSprite.get();
    // mColor is used directly, so a Selectable on the same node does not tint this sprite.
    item.color = mColor;
    item.world = world;
    item.size = GetDrawSize();
    out.push_back(std::move(item));
}

void SpriteRenderer::Configure(const ComponentFields& f) {
    Graphic::Configure(f);
    // Graphic::Configure may have set this from a "raycast" field; it is forced off again.
    mRaycastTarget = false;
    if (f.Has("sprite"))
        mSprite = f.SpriteRef("sprite");
    mDrawSize = f.Vec2Value("size", mDrawSize);
}

} // namespace engine
