#include "engine/ui/Selectable.h"

#include "engine/assets/ComponentFields.h"
#include "engine/core/Scene.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (mInteractable == on)
        return;
    mInteractable = on;
    if (!on)
        mPressed = false;
    MarkDirty();
}

Color Selectable::GetTint() const {
    if (!mInteractable)
        return {0.55f, 0.55f, 0.55f, 0.75f};
    if (mPressed)
        return {0.78f, 0.78f, 0.78f, 1.0f};
    if (mHovered)
        return {1.0f, 1.0f, 1.0f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void Selectable::OnPointerEnter() {
    mHovered = true;
    MarkDirty();
}
void Selectable::OnPointerExit() {
    mHovered = false;
    mPressed = false;
    MarkDirty();
}
void Selectable::OnPointerDown() {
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
}

void Selectable::MarkDirty() const {
    if (Scene* s = GetScene())
        s->MarkDirty();
}

} // namespace engine
