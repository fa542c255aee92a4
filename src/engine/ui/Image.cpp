/*
 * Turns an image component into one quad in the draw list, sized to the node's rectangle. The
 * colour comes from Graphic with the Selectable's tint, and the sprite is either the image's own
 * or the face the Selectable gives for its state.
 */
#include "engine/ui/Image.h"

#include "engine/assets/ComponentFields.h"
#include "engine/core/Node.h"
#include "engine/ui/Selectable.h"

namespace engine {

void Image::SetSprite(SpritePtr sprite) {
    mSpriteMissing = false;
    if (mSprite == sprite)
        return;
    mSprite = std::move(sprite);
    MarkDirty();
}

void Image::SetNativeSize() {
    if (mSprite && GetNode())
        GetNode()->SetSize({mSprite->width, mSprite->height});
}

void Image::CollectDraw(const Mat4& world, DrawList& out) const {
    const Color c = EffectiveColor();
    if (c.a <= 0.0f || mSpriteMissing)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.sprite = mSprite.get();
    // A button's face for its state (sprite swap) replaces the image's own sprite.
    for (const auto& comp : GetNode()->GetComponents())
        if (const Selectable* sel = comp->AsSelectable()) {
            // A null face means the state has none, so the image's own sprite stays.
            if (SpritePtr face = sel->GetStateSprite())
                item.sprite = face.get();
            break;
        }
    item.color = c;
    item.world = world;
    item.size = GetNode()->GetSize();
    out.push_back(std::move(item));
}

void Image::Configure(const ComponentFields& f) {
    Graphic::Configure(f);
    if (f.Has("sprite")) {
        mSprite = f.SpriteRef("sprite");
        // An empty name is a deliberate plain rectangle; only a name that yields no sprite counts
        // as missing.
        mSpriteMissing = !mSprite && !f.String("sprite").empty();
    }
    // Must follow the sprite field, because the size is taken from the sprite just loaded.
    if (f.Bool("nativeSize"))
        SetNativeSize();
}

} // namespace engine
