/*
 * Holds the colour and hit settings that drawable components share, and marks the scene dirty when
 * the colour really changes. SetAlpha goes through SetColor, so a fade that repeats the same alpha
 * costs no redraw.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/ComponentFields.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"

namespace engine {

void Graphic::SetColor(const Color& c) {
    if (mColor == c)
        return;
    mColor = c;
    MarkDirty();
}

void Graphic::SetAlpha(float a) {
    Color c = mColor;
    c.a = a;
    SetColor(c);
}

void Graphic::MarkDirty() const {
    if (Scene* s = GetScene())
        s->MarkDirty();
}

// The first Selectable among the node's components supplies the tint, multiplied per channel. With
// a disabled tint alpha of 0.75, a colour alpha of 0.8 comes out as 0.6.
Color Graphic::EffectiveColor() const {
    Color c = mColor;
    const Selectable* sel = nullptr;
    if (const Node* n = GetNode())
        for (const auto& c : n->GetComponents())
            if ((sel = c->AsSelectable()))
                break;
    if (sel) {
        const Color t = sel->GetTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

void Graphic::Configure(const ComponentFields& f) {
    mColor = f.ColorValue("color", mColor);
    // Read after "color", so a separate "alpha" field wins over the alpha given there.
    if (f.Has("alpha"))
        mColor.a = f.Float("alpha", mColor.a);
    mRaycastTarget = f.Bool("raycast", mRaycastTarget);
    mHitSize = f.Vec2Value("hitSize", mHitSize);
}

} // namespace engine
