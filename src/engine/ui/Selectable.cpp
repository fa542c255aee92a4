/*
 * Tracks the interactable, pressed and hovered state of a control and derives from it a tint and
 * an optional face sprite. Pointer events change the flags and mark the scene dirty; graphics on
 * the same node then read GetTint and GetStateSprite when they draw.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/ComponentFields.h"
#include "engine/core/Scene.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (mInteractable == on)
        return;
    mInteractable = on;
    // A control disabled while held must not come back looking pressed when it is enabled again.
    if (!on)
        mPressed = false;
    MarkDirty();
}

Color Selectable::GetTint() const {
    // White leaves colours unchanged under multiplication, so a face is drawn as it is, without
    // darkening.
    if (GetStateSprite())
        return {1.0f, 1.0f, 1.0f, 1.0f};
    if (!mInteractable)
        return {0.55f, 0.55f, 0.55f, 0.75f};
    if (mPressed)
        return {0.78f, 0.78f, 0.78f, 1.0f};
    if (mHovered)
        return {1.0f, 1.0f, 1.0f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void Selectable::SetStateSprites(SpritePtr pressed, SpritePtr disabled) {
    mPressedSprite = std::move(pressed);
    mDisabledSprite = std::move(disabled);
    MarkDirty();
}

SpritePtr Selectable::GetStateSprite() const {
    // Disabled is decided first and returns even when null, in which case GetTint falls through to
    // its grey tint.
    if (!mInteractable)
        return mDisabledSprite;
    if (mPressed)
        return mPressedSprite;
    return nullptr;
}

void Selectable::OnPointerEnter() {
    mHovered = true;
    MarkDirty();
}
void Selectable::OnPointerExit() {
    mHovered = false;
    // Leaving the control also drops the press, so coming back with the pointer does not restore
    // the pressed look.
    mPressed = false;
    MarkDirty();
}
void Selectable::OnPointerDown() {
    // Only the press depends on the flag; hover is tracked on a disabled control too.
    if (mInteractable) {
        mPressed = true;
        MarkDirty();
    }
}
void Selectable::OnPointerUp() {
    mPressed = false;
    MarkDirty();
}

void Selectable::Configure(const ComponentFields& f) {
    mInteractable = f.Bool("interactable", mInteractable);
    if (f.Has("pressedSprite"))
        mPressedSprite = f.SpriteRef("pressedSprite");
    if (f.Has("disabledSprite"))
        mDisabledSprite = f.SpriteRef("disabledSprite");
}

void Selectable::MarkDirty() const {
    if (Scene* s = GetScene())
        s->MarkDirty();
}

} // namespace engine
